// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CityTypeGrouping.h"
#include "core/Database.h"
#include "core/ListedCityTypeValues.h"
#include "core/RecordId.h"
#include "core/StatementTexts.h"
#include "ui/accessibility/ReportList.h"
#include "ui/accessibility/ScreenReaderTreeFilter.h"
#include "ui/windows/ListDescription.h"
#include "ui/windows/MainWindowAccess.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <vector>

class CatalogueFileCommands;
class ChangeFollower;
class EditHistory;
class EditingMode;
class ListOutput;
class ResultListModel;
class SpreadsheetImport;
namespace Ui {
class TForm1;
}

// The main window: the catalogue's one connection, the statement runner through
// which every window reads and changes records, the result list with the ids of
// its rows, and the commands of the toolbar and the menu. What it does beyond
// them is each in a class of its own that it owns, which reaches it through
// MainWindowAccess.
class TForm1
    : public QMainWindow
    , public MainWindowAccess
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Start-up: open the catalogue, make sure of the table, list every record,
    // build the tree.
    void FormCreate();
    // Opens another catalogue file in place of the open one, and shows it as
    // the start does; false, with its box shown, when the engine refuses it.
    bool openCatalogue(const QString &path);
    // The list runs again the statement that filled it last (every record, a
    // city, a type, a search, a nationality), keeping what it is said to show.
    void runListStatementAgain();
    // The catalogue's commands of «Файл», and the following of another
    // program's changes.
    CatalogueFileCommands &catalogueFiles() { return *m_catalogueFiles; }
    ChangeFollower &changeFollower() { return *m_changeFollower; }

    // Rebuilds the city and type tree from the records: the cities, and under
    // each city the types found in it. All nodes collapsed, none selected.
    void FillTree();
    // The same tree built the slow way, one statement per city as the tree is
    // defined; taken for an org table of a shape other than the program's own,
    // and a yardstick for the one-pass build.
    void FillTreeByCityStatements();

    // Handlers, each connected through the guard.
    void ToolButton1Click(); // add a record
    void ToolButton2Click(); // change the selected record
    void ToolButton3Click(); // delete the selected record
    void ToolButton4Click(); // show the search window
    void ToolButton5Click(); // show all records
    void ToolButton6Click(); // end the program at once
    void N3Click();          // reference list: cities
    void N4Click();          // reference list: categories
    void N5Click();          // reference list: nationalities
    void N6Click();          // end the program at once
    void N8Click();
    void N9Click();
    void N10Click();
    void N12Click(); // about the program
    void TreeView1Click();

    // The editing mode, which the start turns on (--edit); the record editor
    // completes from it.
    EditingMode &editingMode() { return *m_editingMode; }
    // The undo and redo of the editing mode, through which every store
    // writes its step; none without the mode.
    EditHistory *editHistory() const override;

    // Said by each command that fills the list: what it shows now, by which a
    // saved or printed list is named.
    void describeList(const ListDescription &description) { m_listDescription = description; }
    const ListDescription &listDescription() const override { return m_listDescription; }

    // Selects the record's row and brings it into view, when it is listed.
    void selectRecord(tarmelon::RecordId id) override;

    // Where ExecSql sends the rows of a select: ListTarget's two values.
    static constexpr quint8 ToResultList = 0;    // this window's list and Ids
    static constexpr quint8 ToReferenceList = 1; // the reference-list editor's list

    // Runs a text of statements; rows of a select arrive through OrgRowCallback.
    // A failure is shown here, so callers carry on the same way either way.
    void ExecSql(const QByteArray &statements, quint8 listTarget);

    // Empties the list and Ids together before a select refills them.
    void ClearResults();
    // After a change of records: the list shows every record again, by the
    // given select of all records, and the tree is rebuilt from its rows.
    void listEveryRecordAndRebuildTree(const QByteArray &selectAll) override;

    // The selected row of ListView1, or -1 when none is selected.
    int selectedRow() const override;
    // The id of the selected row, looked up in Ids; none without a selection.
    std::optional<tarmelon::RecordId> selectedRecordId() const;
    // A row's six texts as the list shows them.
    tarmelon::statements::RecordTexts shownRecord(int row) const;

    ResultListModel *resultList() const override { return m_resultList; }
    tarmelon::Database &connection() override { return Db; }
    void showStatusMessage(const QString &message) override;

    tarmelon::Database Db;
    std::vector<tarmelon::RecordId> Ids; // one per row of ListView1, in row order
    quint8 ListTarget = ToResultList;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static int OrgRowCallback(void *form, int columnCount, char **values, char **names);
    // Rows of the per-city statements: one city node, one type node.
    struct CityWalk;
    static int CityRowCallback(void *cityWalk, int columnCount, char **values, char **names);
    static int TypeRowCallback(void *cityWalk, int columnCount, char **values, char **names);
    void setUpResultList();
    void setUpTree();
    void setUpLayout();
    void connectHandlers();
    // Runs the statements as ExecSql does, and says whether they succeeded.
    bool runStatements(const QByteArray &statements, quint8 listTarget);
    // Where the tree's one pass takes its rows from: the catalogue, or the list
    // right after a select of every record into it, when it holds them all.
    enum class TreeSource { Catalogue, EveryRecordListed };
    // Fills the emptied list by the given select of all records.
    TreeSource listEveryRecord(const QByteArray &selectAll);
    void fillTree(TreeSource source);
    bool orgHasOwnShape();
    tarmelon::CityTypeTree groupedFromTheList() const;
    void listTheOpenCatalogue();

    std::unique_ptr<Ui::TForm1> ui; // the controls of the form, this window's own
    // What the tree needs of each listed row, beside Ids.
    tarmelon::ListedCityTypeValues m_listedCityTypes;
    // Whether org is the program's own table, as last found, and the
    // connection's count of schema changes then.
    bool m_orgHasOwnShape = false;
    std::optional<quint64> m_shapeFoundAt;
    ListDescription m_listDescription;
    // The statement that filled the list last: the first one run into it
    // after it was emptied.
    QByteArray m_listStatement;
    bool m_listJustEmptied = false;
    CatalogueFileCommands *m_catalogueFiles = nullptr;
    ChangeFollower *m_changeFollower = nullptr;
    ResultListModel *m_resultList = nullptr;
    std::optional<ReportList> m_resultListShown;                  // goes before the list does
    std::optional<ScreenReaderTreeFilter> m_treeForScreenReaders; // and this before the tree
    std::unique_ptr<EditingMode> m_editingMode;
    std::unique_ptr<ListOutput> m_listOutput;
    std::unique_ptr<SpreadsheetImport> m_spreadsheetImport;
};

extern TForm1 *Form1;
