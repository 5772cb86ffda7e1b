// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/Unit2.h"

#include "ui_Unit2.h"

#include "core/DbText.h"
#include "core/StatementTexts.h"
#include "ui/accessibility/ScreenReaderListFilter.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/ShowWindow.h"
#include "ui/widgets/ToolWindow.h"
#include "ui/windows/RecordWrites.h"
#include "ui/windows/Unit1.h"

#include <QCloseEvent>

using namespace Qt::StringLiterals;

TForm2 *Form2 = nullptr;

namespace {

constexpr int ColumnWidth = 400;

namespace statements = tarmelon::statements;

// What the window shows of each list it edits; the table the list is kept in
// comes with its statements.
struct ListCaptions
{
    statements::ReferenceList kind;
    const char16_t *window;
    const char16_t *group;
};

constexpr ListCaptions listCaptions[] = {
    {statements::ReferenceList::Cities, u"Города", u"Города:"},
    {statements::ReferenceList::Categories, u"Категории", u"Категории:"},
    {statements::ReferenceList::Nationalities, u"Народности", u"Народности:"},
};

const ListCaptions &captionsOf(statements::ReferenceList kind)
{
    for (const ListCaptions &captions : listCaptions) {
        if (captions.kind == kind)
            return captions;
    }
    return listCaptions[0];
}

int columnNamed(int columnCount, char **names, const char *wanted)
{
    for (int column = 0; column < columnCount; ++column) {
        if (names[column] != nullptr && qstricmp(names[column], wanted) == 0)
            return column;
    }
    return -1;
}

} // namespace

TForm2::TForm2(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    // The form is drawn at the editing height; browsing shows its upper part.
    m_editingHeight = height();
    m_browsingHeight = property("browsingHeight").toInt();
    setUpToolWindow(this);
    ui->Label1->adjustSize();

    m_listShown.emplace(ui->ListView1, std::initializer_list<int>{ColumnWidth});
    setEditing(false);

    connectGuarded(ui->SpeedButton1, &QToolButton::clicked, this, &TForm2::SpeedButton1Click);
    connectGuarded(ui->SpeedButton2, &QToolButton::clicked, this, &TForm2::SpeedButton2Click);
    connectGuarded(ui->SpeedButton3, &QToolButton::clicked, this, &TForm2::SpeedButton3Click);
    connectGuarded(ui->SpeedButton4, &QToolButton::clicked, this, &TForm2::SpeedButton4Click);
    connectGuarded(ui->SpeedButton5, &QToolButton::clicked, this, &TForm2::SpeedButton5Click);
    // Enter in the name stores it; Escape leaves the name, or else the window.
    connectGuarded(ui->Edit1, &QLineEdit::returnPressed, this, &TForm2::SpeedButton4Click);
    onKeys(this, {Qt::Key_Escape}, [this] {
        if (ui->GroupBox2->isVisible())
            SpeedButton5Click();
        else
            close();
    });
}

TForm2::~TForm2() = default;

void TForm2::setEditing(bool editing)
{
    setFixedHeight(editing ? m_editingHeight : m_browsingHeight);
    // Below the browsing height the group is out of sight; hidden, it is also
    // out of reach of the keyboard.
    ui->GroupBox2->setVisible(editing);
    const QList<QWidget *> browsingControls{ui->ListView1, ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton3};
    for (QWidget *control : browsingControls)
        control->setEnabled(!editing);
    // The keyboard goes where the work now is: the name, or back to the list.
    if (isVisible())
        (editing ? static_cast<QWidget *>(ui->Edit1) : ui->ListView1)->setFocus(Qt::OtherFocusReason);
}

void TForm2::loadList()
{
    const auto empty = [this] {
        ui->ListView1->setRowCount(0);
        Ids.clear();
    };
    empty();
    try {
        Form1->ExecSql(statements::selectReferences(m_shownList), TForm1::ToReferenceList);
    } catch (...) {
        // A row that failed on our side may have left the list a row ahead of
        // its ids: nothing is shown rather than names that point elsewhere.
        empty();
        throw;
    }
}

void TForm2::appendEntry(int columnCount, char **values, char **names)
{
    const int idColumn = columnNamed(columnCount, names, "id");
    const std::optional<tarmelon::RecordId> id = idColumn >= 0 ? tarmelon::parseRecordId(values[idColumn])
                                                               : std::nullopt;
    // A row without an integer key could never be renamed or deleted, and would
    // put the list and Ids out of step.
    if (!id)
        return;
    const int nameColumn = columnNamed(columnCount, names, "name");
    const QString name = nameColumn >= 0 ? tarmelon::textFromDb(values[nameColumn]) : QString();
    const int row = ui->ListView1->rowCount();
    ui->ListView1->insertRow(row);
    ui->ListView1->setItem(row, 0, new QTableWidgetItem(name));
    Ids.push_back(*id);
}

void TForm2::openList(statements::ReferenceList kind)
{
    const ListCaptions &captions = captionsOf(kind);
    setWindowTitle(QString::fromUtf16(captions.window));
    ui->GroupBox1->setTitle(QString::fromUtf16(captions.group));
    ui->ListView1->setAccessibleName(windowTitle()); // a list has no text to be read by
    RefKind = kind;
    FormShow();
    showWindow(this);
}

void TForm2::FormShow()
{
    m_shownList = RefKind;
    RefTable = statements::referenceTable(m_shownList);
    setEditing(false);
    loadList();
    Form1->setEnabled(false);
}

void TForm2::FormClose()
{
    Form1->setEnabled(true);
}

void TForm2::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TForm2::SpeedButton1Click()
{
    RefAddMode = 1;
    ui->Edit1->clear();
    setEditing(true);
    ui->GroupBox2->setTitle(u"Добавить запись"_s);
}

void TForm2::SpeedButton2Click()
{
    const int row = ::selectedRow(ui->ListView1);
    if (row < 0) {
        Dialogs::warning(u"Выберите запись для изменения!"_s);
        return;
    }
    RefAddMode = 0;
    m_renameId = Ids.at(static_cast<std::size_t>(row));
    setEditing(true);
    ui->GroupBox2->setTitle(u"Изменить запись"_s);
    ui->Edit1->setText(ui->ListView1->item(row, 0)->text());
}

void TForm2::SpeedButton3Click()
{
    const int row = ::selectedRow(ui->ListView1);
    if (row < 0) {
        Dialogs::warning(u"Выберите запись для удаления!"_s);
        return;
    }
    if (!Dialogs::askYesNo(u"Действительно удалить выбранную запись?"_s))
        return;
    const tarmelon::RecordId id = Ids.at(static_cast<std::size_t>(row));
    recordWrites::writeReference(*Form1, statements::deleteReference(m_shownList, id),
                                 {tarmelon::StepKind::ReferenceDeleted, ui->ListView1->item(row, 0)->text()});
    loadList();
}

void TForm2::SpeedButton4Click()
{
    if (RefAddMode != 0)
        recordWrites::writeReference(*Form1, statements::insertReference(m_shownList, ui->Edit1->text()),
                                     {tarmelon::StepKind::ReferenceStored, ui->Edit1->text()});
    else if (m_renameId)
        recordWrites::writeReference(*Form1, statements::renameReference(m_shownList, *m_renameId, ui->Edit1->text()),
                                     {tarmelon::StepKind::ReferenceStored, ui->Edit1->text()});
    setEditing(false);
    Form1->FillTree();
    loadList();
}

void TForm2::SpeedButton5Click()
{
    setEditing(false);
}
