/*
 * Builds the record editor window at its fixed position and size.
 */
#include "ui/Unit3.h"

#include "ui/ToolWindow.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    setUpToolWindow(this, {625, 249}, {442, 195});
}
