/*
 * Sets up the about window as a tool window with the informal font on both labels; its button and
 * the Escape key each close it.
 */
#include "ui/Unit5.h"

#include "ui/Guarded.h"
#include "ui/InterfaceFont.h"
#include "ui/ToolWindow.h"
#include "ui/WindowKeys.h"

TForm5 *Form5 = nullptr;

TForm5::TForm5(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    setUpToolWindow(this, {456, 199}, {278, 125});
    Label1->setFont(informalFont());
    Label2->setFont(informalFont());
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    closeOnEscape(this);
}

void TForm5::Button1Click()
{
    close();
}
