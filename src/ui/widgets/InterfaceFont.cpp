// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/InterfaceFont.h"

using namespace Qt::StringLiterals;

QFont interfaceFont()
{
    QFont font(u"Liberation Sans"_s);
    // Sized in pixels, not points, so the text keeps its width whatever the screen's dots per
    // inch.
    font.setPixelSize(11);
    return font;
}

QFont informalFont()
{
    QFont font(u"Comfortaa"_s);
    font.setPixelSize(13);
    return font;
}
