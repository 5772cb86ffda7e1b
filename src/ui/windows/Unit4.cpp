// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/Unit4.h"

#include "ui_Unit4.h"

#include "core/StatementTexts.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/ShowWindow.h"
#include "ui/widgets/ToolWindow.h"
#include "ui/windows/NationalityDropDown.h"
#include "ui/windows/Unit1.h"

using namespace Qt::StringLiterals;

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm4>())
{
    ui->setupUi(this);
    setUpToolWindow(this);
    setUpNationalityDropDown(ui->ComboBox1);
    connectGuarded(ui->SpeedButton1, &QToolButton::clicked, this, &TForm4::SpeedButton1Click);
    connectGuarded(ui->SpeedButton2, &QToolButton::clicked, this, &TForm4::SpeedButton2Click);
    // The buttons take no focus, so the keys start the searches where the
    // person types and picks: Enter in the text, Enter on the closed list.
    connectGuarded(ui->Edit1, &QLineEdit::returnPressed, this, &TForm4::SpeedButton1Click);
    onEnterKey(ui->ComboBox1, [this] { SpeedButton2Click(); });
    closeOnEscape(this);
}

TForm4::~TForm4() = default;

void TForm4::FormCreate()
{
    loadNationalityDropDown(ui->ComboBox1, u"diaspor.txt"_s);
}

void TForm4::open()
{
    showWindow(this);
    ui->Edit1->setFocus(Qt::ShortcutFocusReason);
    ui->Edit1->selectAll();
}

void TForm4::SpeedButton1Click()
{
    namespace statements = tarmelon::statements;
    using Column = statements::SearchColumn;
    // The last checked button names the column; one of them always is.
    Column column = Column::Name;
    QString columnHeading = ui->RadioButton1->text();
    const std::pair<QRadioButton *, Column> buttons[] = {{ui->RadioButton1, Column::Name},
                                                         {ui->RadioButton2, Column::Type},
                                                         {ui->RadioButton3, Column::Director},
                                                         {ui->RadioButton4, Column::City},
                                                         {ui->RadioButton5, Column::Address}};
    for (const auto &[button, itsColumn] : buttons) {
        if (button->isChecked()) {
            column = itsColumn;
            columnHeading = button->text();
        }
    }
    Form1->ClearResults();
    Form1->describeList(ListDescription::ofSearch(ui->Edit1->text(), columnHeading));
    // The text as typed, spaces included; "%" and "_" in it keep their meaning.
    Form1->ExecSql(statements::searchIn(column, ui->Edit1->text()), TForm1::ToResultList);
}

void TForm4::SpeedButton2Click()
{
    Form1->ClearResults();
    const QString nationality = ui->ComboBox1->currentIndex() < 0 ? QString() : ui->ComboBox1->currentText();
    Form1->describeList(ListDescription::ofNationality(nationality));
    Form1->ExecSql(tarmelon::statements::selectByNationality(nationality), TForm1::ToResultList);
}
