// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/Unit1.h"

#include "ui_Unit1.h"

#include "core/StatementTexts.h"
#include "core/UnicodeLike.h"
#include "ui/accessibility/ReportList.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/InterfaceFont.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/widgets/WholeTextToolTipDelegate.h"
#include "ui/windows/CatalogueAtStart.h"
#include "ui/windows/CatalogueFileCommands.h"
#include "ui/windows/ChangeFollower.h"
#include "ui/windows/EditHistory.h"
#include "ui/windows/EditingMode.h"
#include "ui/windows/ListOutput.h"
#include "ui/windows/SpreadsheetImport.h"
#include "ui/windows/Unit2.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

TForm1 *Form1 = nullptr;

namespace {

constexpr int ColumnWidth = 100;

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    setFont(interfaceFont());
    setUpResultList();
    setUpTree();
    connectHandlers();
    m_catalogueFiles = new CatalogueFileCommands(*this, ui->N1, ui->StatusBar1);
    m_editingMode = std::make_unique<EditingMode>(
        *this, EditingMode::Controls{
                   ui->ToolButton1, ui->ToolButton2, ui->ToolButton3, m_catalogueFiles->createAction(), ui->N2, ui->N7,
                   ui->ListView1, ui->StatusBar1, ui->TreeView1,
                   EditHistoryCommands{ui->EditMenu, ui->UndoStep, ui->RedoStep, ui->ShowHistory, ui->ClearHistory}});
    m_listOutput = std::make_unique<ListOutput>(*this, ui->ListView1,
                                                ListOutput::Commands{ui->CopyRow, ui->SaveListAs, ui->PrintList});
    m_spreadsheetImport = std::make_unique<SpreadsheetImport>(*this, ui->ImportFromSpreadsheet);
    setUpLayout();
    m_changeFollower = new ChangeFollower(*this, ui->ListView1, ui->TreeView1);
}

TForm1::~TForm1() = default;

EditHistory *TForm1::editHistory() const
{
    return m_editingMode->editHistory();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // While the reference-list editor has it disabled, the main window stays.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // The main window's close ends the program, whatever else is shown.
    event->accept();
    QCoreApplication::quit();
}

void TForm1::ToolButton6Click()
{
    // Ends the run at once: no window is asked to close.
    QCoreApplication::exit(0);
}

void TForm1::N6Click()
{
    ToolButton6Click();
}

void TForm1::setUpResultList()
{
    m_resultList = new ResultListModel(this);
    ui->ListView1->setModel(m_resultList);
    m_resultListShown.emplace(ui->ListView1, std::initializer_list<int>{ColumnWidth, ColumnWidth, ColumnWidth,
                                                                        ColumnWidth, ColumnWidth, ColumnWidth});
    ui->ListView1->setItemDelegate(new WholeTextToolTipDelegate(ui->ListView1)); // the columns are narrow
}

void TForm1::connectHandlers()
{
    const auto onTrigger = [this](QAction *action, void (TForm1::*handler)()) {
        connectGuarded(action, &QAction::triggered, this, handler);
    };
    onTrigger(ui->ToolButton1, &TForm1::ToolButton1Click);
    onTrigger(ui->ToolButton2, &TForm1::ToolButton2Click);
    onTrigger(ui->ToolButton3, &TForm1::ToolButton3Click);
    onTrigger(ui->ToolButton4, &TForm1::ToolButton4Click);
    onTrigger(ui->ToolButton5, &TForm1::ToolButton5Click);
    onTrigger(ui->ToolButton6, &TForm1::ToolButton6Click);
    onTrigger(ui->N3, &TForm1::N3Click);
    onTrigger(ui->N4, &TForm1::N4Click);
    onTrigger(ui->N5, &TForm1::N5Click);
    onTrigger(ui->N6, &TForm1::N6Click);
    onTrigger(ui->N8, &TForm1::N8Click);
    onTrigger(ui->N9, &TForm1::N9Click);
    onTrigger(ui->N10, &TForm1::N10Click);
    onTrigger(ui->N12, &TForm1::N12Click);
    connectGuarded(ui->TreeView1, &QTreeWidget::itemClicked, this, &TForm1::TreeView1Click);
}

void TForm1::FormCreate()
{
    const CatalogueAtStart start = catalogueAtStart();
    const tarmelon::Database::Result opened = Db.open(start.path, start.mode);
    if (!opened.ok())
        Dialogs::plainError(opened.errorText);
    listTheOpenCatalogue();
    m_catalogueFiles->catalogueOpened(start.remember && opened.ok(), start.fallbackNote);
}

bool TForm1::openCatalogue(const QString &path)
{
    const tarmelon::Database::Result opened = Db.open(path, tarmelon::Database::OpenMode::ExistingOnly);
    if (!opened.ok()) {
        Dialogs::plainError(opened.errorText);
        return false;
    }
    listTheOpenCatalogue();
    return true;
}

void TForm1::listTheOpenCatalogue()
{
    tarmelon::registerUnicodeLike(Db); // letters of every alphabet match in either case
    ExecSql(tarmelon::statements::createOrgTable(), ToResultList);
    listEveryRecordAndRebuildTree(tarmelon::statements::selectAll());
    m_changeFollower->catalogueOpened();
    m_editingMode->catalogueOpened();
}

void TForm1::ExecSql(const QByteArray &statements, quint8 listTarget)
{
    runStatements(statements, listTarget);
}

bool TForm1::runStatements(const QByteArray &statements, quint8 listTarget)
{
    ListTarget = listTarget;
    if (std::exchange(m_listJustEmptied, false) && listTarget == ToResultList)
        m_listStatement = statements;
    // The rows that came show whatever ends the statement, a row that failed
    // on our side too: that failure leaves exec as an exception, for the
    // handler's guard to report once the engine has returned.
    const ResultListModel::Appending appending(*m_resultList);
    const tarmelon::Database::Result result = Db.exec(
        statements, &TForm1::OrgRowCallback, this,
        listTarget == ToResultList ? std::span<const int>(tarmelon::ListedCityTypeValues::ColumnsRead)
                                   : std::span<const int>());
    if (!result.ok())
        Dialogs::plainError(result.errorText);
    return result.ok();
}

int TForm1::OrgRowCallback(void *form, int columnCount, char **values, char **names)
{
    auto *self = static_cast<TForm1 *>(form);
    return self->Db.runRow([&] {
        // Rows of a reference list go to the reference-list editor; the main
        // list and Ids stay as they are.
        if (self->ListTarget == ToReferenceList) {
            if (Form2 != nullptr)
                Form2->appendEntry(columnCount, values, names);
            return;
        }
        // A row whose first column is no integer key cannot stand for a record:
        // it is left out, so that every listed row has its id and Ids stays in
        // step.
        const std::optional<tarmelon::RecordId> id = columnCount > 0 ? tarmelon::parseRecordId(values[0])
                                                                     : std::nullopt;
        if (!id)
            return;
        // What the tree needs of the row first, then the id, then the row,
        // each taken back if what follows fails: the three stay in step
        // whichever fails.
        const ResultListModel::Cells cells = ResultListModel::shownCells(values + 1, columnCount - 1);
        self->m_listedCityTypes.append(self->Db, columnCount, cells[tarmelon::ListedCityTypeValues::CityCell],
                                       cells[tarmelon::ListedCityTypeValues::TypeCell]);
        try {
            self->Ids.push_back(*id);
        } catch (...) {
            self->m_listedCityTypes.dropLast();
            throw;
        }
        try {
            self->m_resultList->appendRow(cells);
        } catch (...) {
            self->Ids.pop_back();
            self->m_listedCityTypes.dropLast();
            throw;
        }
    });
}

void TForm1::ClearResults()
{
    Ids.clear();
    m_listedCityTypes.clear();
    m_listJustEmptied = true;
    m_resultList->clear();
}

void TForm1::runListStatementAgain()
{
    ClearResults();
    ExecSql(m_listStatement.isEmpty() ? tarmelon::statements::selectAll() : m_listStatement, ToResultList);
}

TForm1::TreeSource TForm1::listEveryRecord(const QByteArray &selectAll)
{
    // Every row the tree's pass would read is then in the list, unless the
    // select failed part-way.
    return runStatements(selectAll, ToResultList) ? TreeSource::EveryRecordListed : TreeSource::Catalogue;
}

void TForm1::listEveryRecordAndRebuildTree(const QByteArray &selectAll)
{
    ClearResults();
    describeList(ListDescription::everything());
    fillTree(listEveryRecord(selectAll));
}

void TForm1::showStatusMessage(const QString &message)
{
    ui->StatusBar1->showMessage(message);
}

void TForm1::ToolButton5Click()
{
    ClearResults();
    describeList(ListDescription::everything());
    ExecSql(tarmelon::statements::selectAll(), ToResultList);
}

int TForm1::selectedRow() const
{
    return ::selectedRow(ui->ListView1);
}

void TForm1::selectRecord(tarmelon::RecordId id)
{
    // A record just stored comes last: looked for from the end.
    const auto found = std::find(Ids.rbegin(), Ids.rend(), id);
    if (found == Ids.rend())
        return;
    const int row = static_cast<int>(Ids.rend() - found) - 1;
    ui->ListView1->selectRow(row);
    ui->ListView1->scrollTo(m_resultList->index(row, 0), QAbstractItemView::PositionAtCenter);
}

tarmelon::statements::RecordTexts TForm1::shownRecord(int row) const
{
    const auto cell = [&](int column) { return m_resultList->cellText(row, column); };
    return {cell(0), cell(1), cell(2), cell(3), cell(4), cell(5)};
}

std::optional<tarmelon::RecordId> TForm1::selectedRecordId() const
{
    const int row = selectedRow();
    if (row < 0)
        return std::nullopt;
    return Ids.at(static_cast<std::size_t>(row));
}
