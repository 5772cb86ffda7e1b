/*
 * Edits one of three name lists (cities, categories, nationalities), each held in a database table
 * chosen by RefKind. The main window sets RefKind and calls FormShow, which picks the table,
 * empties the list and has Form1 run a select. Each row handed to appendEntry adds a name to
 * ListView1 and its id to Ids at the same index. The add and rename buttons open the editing
 * group, and OK runs an insert or update and reloads. The main window stays disabled from FormShow
 * until this window closes.
 */
#include "ui/Unit2.h"

#include "core/DbText.h"
#include "core/SqlLiteral.h"
#include "ui/Dialogs.h"
#include "ui/Guarded.h"
#include "ui/KeepSelectionVisible.h"
#include "ui/ReadableList.h"
#include "ui/ToolWindow.h"
#include "ui/Unit1.h"

#include <QCloseEvent>
#include <QHeaderView>

using namespace Qt::StringLiterals;

TForm2 *Form2 = nullptr;

namespace {

constexpr int ColumnWidth = 400;
constexpr quint8 ReferenceListTarget = 1; // the rows of this window's statements come here

// Kind 1 gives the category table, 2 the nationality table, and 0 or any other value the city
// table. This matches the captions the main window's commands pass with kinds 0, 1 and 2.
QByteArray tableOf(quint8 kind)
{
    switch (kind) {
    case 1:
        return "cat";
    case 2:
        return "dias";
    default:
        return "city";
    }
}

// Finds a result column by name, ignoring case and skipping null names, and returns -1 when there
// is none. For example, "id" among {"ID", "name"} gives 0.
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
{
    setupUi(this);
    setUpToolWindow(this, {596, 233}, {442, BrowsingHeight});
    Label1->adjustSize();

    QHeaderView *header = ListView1->horizontalHeader();
    header->setSectionsClickable(false);
    header->setStretchLastSection(false);
    header->resizeSection(0, ColumnWidth);
    QHeaderView *rows = ListView1->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at four pixels taller than a line of the list's font.
    rows->setDefaultSectionSize(ListView1->fontMetrics().height() + 4);
    keepSelectionVisible(ListView1);
    // As a member, this is destroyed before the base QWidget destroys its child ListView1, as
    // ReadableList requires.
    m_readableList.emplace(ListView1);
    // The window starts in browsing mode, with the editing group hidden and the window at its
    // browsing height.
    setEditing(false);

    connectGuarded(SpeedButton1, &QToolButton::clicked, this, &TForm2::SpeedButton1Click);
    connectGuarded(SpeedButton2, &QToolButton::clicked, this, &TForm2::SpeedButton2Click);
    connectGuarded(SpeedButton3, &QToolButton::clicked, this, &TForm2::SpeedButton3Click);
    connectGuarded(SpeedButton4, &QToolButton::clicked, this, &TForm2::SpeedButton4Click);
    connectGuarded(SpeedButton5, &QToolButton::clicked, this, &TForm2::SpeedButton5Click);
}

void TForm2::setEditing(bool editing)
{
    setFixedHeight(editing ? EditingHeight : BrowsingHeight);
    // Below the browsing height the group is out of sight; hidden, it is also
    // out of reach of the keyboard.
    GroupBox2->setVisible(editing);
    // These controls are disabled while the group is shown and enabled again when it hides, so no
    // other list command starts during an edit.
    const QList<QWidget *> browsingControls{ListView1, SpeedButton1, SpeedButton2, SpeedButton3};
    for (QWidget *control : browsingControls)
        control->setEnabled(!editing);
}

void TForm2::loadList()
{
    // Rows and Ids are emptied together. appendEntry adds to both, so list row n has the id at
    // Ids[n], which rename and delete rely on.
    ListView1->setRowCount(0);
    Ids.clear();
    Form1->ExecSql("select * from " + RefTable + ";", ReferenceListTarget);
}

void TForm2::appendEntry(int columnCount, char **values, char **names)
{
    const int idColumn = columnNamed(columnCount, names, "id");
    // A result with no id column gives no id at all.
    const std::optional<tarmelon::RecordId> id = idColumn >= 0 ? tarmelon::parseRecordId(values[idColumn])
                                                               : std::nullopt;
    // A row without an integer key could never be renamed or deleted, and would
    // put the list and Ids out of step.
    if (!id)
        return;
    const int nameColumn = columnNamed(columnCount, names, "name");
    // A result without a name column still adds a row, with an empty name, and keeps its id.
    const QString name = nameColumn >= 0 ? tarmelon::textFromDb(values[nameColumn]) : QString();
    const int row = ListView1->rowCount();
    ListView1->insertRow(row);
    ListView1->setItem(row, 0, new QTableWidgetItem(name));
    Ids.push_back(*id);
}

int TForm2::selectedRow() const
{
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    // Returns the first selected row, or -1 when none is selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TForm2::FormShow()
{
    // RefKind must be set before this call, as the main window's commands do.
    RefTable = tableOf(RefKind);
    setEditing(false);
    loadList();
    // FormClose enables the main window again.
    Form1->setEnabled(false);
}

void TForm2::FormClose()
{
    Form1->setEnabled(true);
}

void TForm2::closeEvent(QCloseEvent *event)
{
    // Closing by the title bar's button also re-enables the main window.
    FormClose();
    event->accept();
}

void TForm2::SpeedButton1Click()
{
    // RefAddMode 1 makes OK insert a new name.
    RefAddMode = 1;
    Edit1->clear();
    setEditing(true);
    GroupBox2->setTitle(u"Добавить запись"_s);
}

void TForm2::SpeedButton2Click()
{
    const int row = selectedRow();
    if (row < 0) {
        Dialogs::warning(u"Выберите запись для изменения!"_s);
        return;
    }
    RefAddMode = 0;
    // The id is taken now, so OK renames this record whatever happens to the list meanwhile.
    // Ids.at throws if the row has no id.
    m_renameId = Ids.at(static_cast<std::size_t>(row));
    setEditing(true);
    GroupBox2->setTitle(u"Изменить запись"_s);
    Edit1->setText(ListView1->item(row, 0)->text());
}

void TForm2::SpeedButton3Click()
{
    const int row = selectedRow();
    if (row < 0) {
        Dialogs::warning(u"Выберите запись для удаления!"_s);
        return;
    }
    if (!Dialogs::askYesNo(u"Действительно удалить выбранную запись?"_s))
        return;
    // The id is a number, so it goes into the statement unquoted. Afterwards the list is read
    // again from the table.
    Form1->ExecSql("delete from " + RefTable + " where id=" + QByteArray::number(Ids.at(static_cast<std::size_t>(row)))
                       + ";",
                   ReferenceListTarget);
    loadList();
}

void TForm2::SpeedButton4Click()
{
    // The typed name becomes an SQL literal, so it can stand as the value in either statement.
    const QByteArray name = tarmelon::sqlLiteral(Edit1->text());
    // With RefAddMode 0 and no id stored by rename, no statement runs, and the window only returns
    // to browsing.
    if (RefAddMode != 0)
        Form1->ExecSql("insert into " + RefTable + "(name) values(" + name + ");", ReferenceListTarget);
    else if (m_renameId)
        Form1->ExecSql("update " + RefTable + " set name=" + name + " where id=" + QByteArray::number(*m_renameId) + ";",
                       ReferenceListTarget);
    setEditing(false);
    Form1->FillTree();
    loadList();
}

void TForm2::SpeedButton5Click()
{
    // Cancel leaves the editing group without running any statement.
    setEditing(false);
}
