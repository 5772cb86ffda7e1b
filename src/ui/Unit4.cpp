#include "ui/Unit4.h"

#include "ui/ToolWindow.h"

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    setUpToolWindow(this, {569, 272}, {329, 249});
}
