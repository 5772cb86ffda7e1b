/*
 * Builds the windows' font by family name at an exact pixel size.
 */
#include "ui/InterfaceFont.h"

using namespace Qt::StringLiterals;

QFont interfaceFont()
{
    QFont font(u"Liberation Sans"_s);
    font.setPixelSize(11);
    return font;
}
