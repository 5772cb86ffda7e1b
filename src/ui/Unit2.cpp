#include "ui/Unit2.h"

#include "ui/ToolWindow.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    setUpToolWindow(this, {596, 233}, {442, 190});
}
