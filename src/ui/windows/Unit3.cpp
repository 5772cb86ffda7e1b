// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/Unit3.h"

#include "ui_Unit3.h"

#include "core/ProgramFolder.h"
#include "core/StatementTexts.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/ListCompletion.h"
#include "ui/widgets/ShowWindow.h"
#include "ui/widgets/ToolWindow.h"
#include "ui/windows/EditingMode.h"
#include "ui/windows/NationalityDropDown.h"
#include "ui/windows/RecordWrites.h"
#include "ui/windows/Unit1.h"

#include <QAbstractButton>
#include <QDir>

using namespace Qt::StringLiterals;

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    setUpToolWindow(this);
    // The labels take the width of their texts in the window's font.
    for (QLabel *label : {ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label5, ui->Label6})
        label->adjustSize();
    setUpNationalityDropDown(ui->ComboBox1);

    connectGuarded(ui->SpeedButton1, &QToolButton::clicked, this, &TForm3::SpeedButton1Click);
    connectGuarded(ui->SpeedButton2, &QToolButton::clicked, this, &TForm3::SpeedButton2Click);
    // As in a dialog: Enter stores, Escape cancels, whichever field has the
    // keyboard; a field that uses the key itself (an open list, a list of
    // completions) keeps it.
    onEnterKey(this, [this] { enterPressed(); });
    closeOnEscape(this);
    // «Тип:» and «Город:» offer the values the catalogue holds, so that one
    // city is not typed three ways.
    completeFromList(ui->Edit2);
    completeFromList(ui->Edit4);
    // Only a choice of the user's own counts, by mouse, key or wheel; the Edit
    // command's own selection of the record's nationality does not.
    connect(ui->ComboBox1, &QComboBox::activated, this, [this](int item) {
        m_etnPicked = true;
        m_lastPicked = item;
    });
}

TForm3::~TForm3() = default;

void TForm3::FormCreate()
{
    // The list comes from the program's folder, whatever folder the program
    // was started in. A file that cannot be read leaves the list empty, and
    // the failure is reported by whoever runs the creation.
    loadNationalityDropDown(ui->ComboBox1, QDir(tarmelon::programFolder()).filePath(u"diaspor.txt"_s));
    m_lastPicked = ui->ComboBox1->currentIndex(); // the first item, or none of an empty list
}

void TForm3::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    ui->GroupBox1->setTitle(caption);
}

void TForm3::offerKnownTypesAndCities()
{
    setCompletionList(ui->Edit2, Form1->editingMode().typesInTheTree());
    setCompletionList(ui->Edit4, Form1->editingMode().citiesInTheTree());
}

void TForm3::open()
{
    showWindow(this);
    ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm3::enterPressed()
{
    if (auto *button = qobject_cast<QAbstractButton *>(focusWidget()))
        button->click();
    else
        SpeedButton1Click();
}

void TForm3::prepareAdd()
{
    offerKnownTypesAndCities();
    setCaption(u"Добавить запись"_s);
    for (QLineEdit *edit : {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5})
        edit->clear();
    // The choice carries over from one record to the next, but an Edit in
    // between shows its record's own nationality, not a choice.
    ui->ComboBox1->setCurrentIndex(m_lastPicked);
    AddMode = 1;
}

void TForm3::prepareEdit(tarmelon::RecordId id, const QStringList &texts, const QString &etn)
{
    offerKnownTypesAndCities();
    setCaption(u"Изменить запись"_s);
    const QList<QLineEdit *> edits{ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5};
    for (int field = 0; field < edits.size(); ++field)
        edits[field]->setText(texts.value(field));
    m_recordId = id;
    m_recordEtn = etn;
    m_shown = {texts.value(0), texts.value(1), texts.value(2), texts.value(3), texts.value(4), etn};
    m_etnPicked = false;
    // A nationality missing from the list shows as none picked, rather than as
    // an item that OK would not store.
    ui->ComboBox1->setCurrentIndex(ui->ComboBox1->findText(etn));
    AddMode = 0;
}

QString TForm3::nationalityToStore() const
{
    // An update keeps the record's own nationality unless the user chose one:
    // the combo may still show the choice of an earlier record.
    if (AddMode == 0 && !m_etnPicked)
        return m_recordEtn;
    return ui->ComboBox1->currentText();
}

void TForm3::SpeedButton1Click()
{
    namespace statements = tarmelon::statements;
    const statements::RecordTexts record{ui->Edit1->text(), ui->Edit2->text(), ui->Edit3->text(),
                                         ui->Edit4->text(), ui->Edit5->text(), nationalityToStore()};
    bool changed = false;
    tarmelon::RecordId stored = 0;
    if (AddMode != 0) {
        changed = recordWrites::add(*Form1, record, stored);
    } else if (m_recordId) { // the record the Edit command was given, whatever row is selected now
        changed = recordWrites::change(*Form1, *m_recordId, m_shown, record);
        stored = *m_recordId;
    }
    // Whether or not the statement went through.
    Form1->listEveryRecordAndRebuildTree(statements::selectAllAfterStoring());
    close();
    // The person sees what they did: the record stored, among all of them.
    if (changed)
        Form1->selectRecord(stored);
}

void TForm3::SpeedButton2Click()
{
    close();
}
