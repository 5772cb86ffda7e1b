// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/Unit5.h"

#include "ui_Unit5.h"

#include "ui/widgets/Guarded.h"
#include "ui/widgets/InterfaceFont.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/ToolWindow.h"

// Starts out null; the constructor below does not set it.
TForm5 *Form5 = nullptr;

TForm5::TForm5(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm5>())
{
    ui->setupUi(this);
    setUpToolWindow(this);
    // The version is the project's, as the build was configured.
    ui->Label1->setText(ui->Label1->text().arg(QStringLiteral(TARMELON_VERSION)));
    // Both labels take the informal font; the text set just above is kept, and only its look
    // changes.
    ui->Label1->setFont(informalFont());
    ui->Label2->setFont(informalFont());
    // The button and Escape both just close the window, with nothing stored or asked.
    connectGuarded(ui->Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    closeOnEscape(this);
}

TForm5::~TForm5() = default;

void TForm5::Button1Click()
{
    close();
}
