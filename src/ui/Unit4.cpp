#include "ui/Unit4.h"

#include "core/NationalityList.h"
#include "core/SqlLiteral.h"
#include "ui/DropDownList.h"
#include "ui/Guarded.h"
#include "ui/ShowWindow.h"
#include "ui/ToolWindow.h"
#include "ui/Unit1.h"
#include "ui/WindowKeys.h"

using namespace Qt::StringLiterals;

TForm4 *Form4 = nullptr;

namespace {

constexpr int NationalityItemHeight = 16;

} // namespace

TForm4::TForm4(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    setUpToolWindow(this, {569, 272}, {329, 249});
    setUpDropDownList(ComboBox1, NationalityItemHeight);
    connectGuarded(SpeedButton1, &QToolButton::clicked, this, &TForm4::SpeedButton1Click);
    connectGuarded(SpeedButton2, &QToolButton::clicked, this, &TForm4::SpeedButton2Click);
    // The buttons take no focus, so the keys start the searches where the
    // person types and picks: Enter in the text, Enter on the closed list.
    connectGuarded(Edit1, &QLineEdit::returnPressed, this, &TForm4::SpeedButton1Click);
    onEnterKey(ComboBox1, [this] { SpeedButton2Click(); });
    closeOnEscape(this);
}

void TForm4::FormCreate()
{
    ComboBox1->clear();
    ComboBox1->addItems(tarmelon::readNationalityList(u"diaspor.txt"_s));
    ComboBox1->setCurrentIndex(0); // with no items, nothing is selected
}

void TForm4::open()
{
    showWindow(this);
    Edit1->setFocus(Qt::ShortcutFocusReason);
    Edit1->selectAll();
}

void TForm4::SpeedButton1Click()
{
    QByteArray column;
    if (RadioButton1->isChecked())
        column = "name";
    if (RadioButton2->isChecked())
        column = "type";
    if (RadioButton3->isChecked())
        column = "director";
    if (RadioButton4->isChecked())
        column = "city";
    if (RadioButton5->isChecked())
        column = "address";
    Form1->ClearResults();
    // The text as typed, spaces included; "%" and "_" in it keep their meaning.
    Form1->ExecSql("select * from org where " + column + " like "
                       + tarmelon::sqlLiteral(u'%' + Edit1->text() + u'%') + ';',
                   0);
}

void TForm4::SpeedButton2Click()
{
    Form1->ClearResults();
    const QString nationality = ComboBox1->currentIndex() < 0 ? QString() : ComboBox1->currentText();
    Form1->ExecSql("select * from org where etn=" + tarmelon::sqlLiteral(nationality) + ';', 0);
}
