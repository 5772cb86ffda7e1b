// SPDX-License-Identifier: GPL-3.0-or-later
// The result list and its ids: filled by selects, emptied together, never out
// of step, whatever rows the engine delivers.
#include "support/gui/Controls.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/WindowTest.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/windows/Unit1.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;

class ResultListTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void columnsAndSettings();
    void emptyAndMalformedCellsShowEmpty();
    void eachSelectAfterClearResultsShowsOnlyItsRows();
    void rowsOfAnyShapeKeepListAndIdsInStep_data();
    void rowsOfAnyShapeKeepListAndIdsInStep();
    void selectedRowLookup();
    void noEditorOpensInTheList();
    void aCutCellShowsItsWholeTextOnHover_data();
    void aCutCellShowsItsWholeTextOnHover();
    void rowsOfEverySizeKeepTheirCellsThroughRefills();
    void aShorterFillGivesBackWhatItDidNotTake();

private:
    std::unique_ptr<WindowTest> m_windows;
    // This checks the main result list's model. It is reset before m_windows, so it never outlives
    // the model it watches.
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    void insertRecords(const std::vector<OrgRecord> &records);
};

void ResultListTest::init()
{
    m_windows = std::make_unique<WindowTest>();
    // The catalogue is written with no extra rows, so each test adds only the rows it needs.
    m_windows->writeCatalogue();
    // The model is checked from the start-up's select on.
    QVERIFY(m_windows->start([this](QWidget *window) {
        if (auto *main = qobject_cast<TForm1 *>(window))
            m_tester = std::make_unique<QAbstractItemModelTester>(
                main->resultList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }));
}

void ResultListTest::cleanup()
{
    // Any dialog shown during a test fails it, and the message lists every recorded line.
    QVERIFY2(m_windows->dialogs.boxes.isEmpty(), qPrintable(m_windows->dialogs.lines().join(u'\n')));
    m_tester.reset();
    m_windows.reset();
}

void ResultListTest::insertRecords(const std::vector<OrgRecord> &records)
{
    // Each call opens the file on its own. Records give cells in column order, and missing ones
    // are nullopt.
    CatalogueFile file(m_windows->cataloguePath());
    for (const OrgRecord &record : records)
        file.insert(record);
}

void ResultListTest::columnsAndSettings()
{
    QTableView *list = ui(Form1).ListView1;
    const QStringList expected{u"Наименование"_s, u"Тип"_s, u"Председатель"_s, u"Город"_s, u"Адрес"_s, u"Народность"_s};
    // There are six columns, each with its title and a width of 100.
    QCOMPARE(list->model()->columnCount(), expected.size());
    for (int column = 0; column < expected.size(); ++column) {
        QCOMPARE(list->model()->headerData(column, Qt::Horizontal).toString(), expected[column]);
        QCOMPARE(list->columnWidth(column), 100);
    }
    QVERIFY(list->showGrid());
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    // Sorting is off and the header cannot be clicked, so rows stay in the order they are selected
    // and Ids keeps matching them.
    QVERIFY(!list->isSortingEnabled());
    QVERIFY(!list->horizontalHeader()->sectionsClickable());
    const QPalette palette = list->palette();
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight),
             palette.color(QPalette::Active, QPalette::Highlight));
}

void ResultListTest::emptyAndMalformedCellsShowEmpty()
{
    // A nullopt cell and an empty string both show as an empty cell.
    insertRecords({{u"Общество"_s, std::nullopt, u""_s, u"Москва"_s, std::nullopt, u"армяне"_s}});
    CatalogueFile(m_windows->cataloguePath())
        .exec("insert into org(name, type) values(CAST(X'CEE1F9E5F1F2E2EE' AS TEXT), 'Клуб');");
    // ClearResults comes before ExecSql, so the list holds only this select's rows.
    Form1->ClearResults();
    Form1->ExecSql("select * from org;", 0);
    const ResultListModel *model = Form1->resultList();
    QCOMPARE(model->rowCount(), 2);
    const QStringList first{u"Общество"_s, u""_s, u""_s, u"Москва"_s, u""_s, u"армяне"_s};
    for (int column = 0; column < 6; ++column)
        QCOMPARE(model->cellText(0, column), first[column]);
    // Windows-1251 bytes stored as text: not UTF-8, so the whole cell is empty.
    QCOMPARE(model->cellText(1, 0), QString());
    // Only the bad cell is emptied. The next cell of the same row still shows its text.
    QCOMPARE(model->cellText(1, 1), u"Клуб"_s);
}

void ResultListTest::eachSelectAfterClearResultsShowsOnlyItsRows()
{
    insertRecords({{u"a"_s}, {u"b"_s}, {u"c"_s}});
    Form1->ClearResults();
    Form1->ExecSql("select * from org where name<>'b';", 0);
    QCOMPARE(listedNames(Form1), (QStringList{u"a"_s, u"c"_s}));
    Form1->ClearResults();
    Form1->ExecSql("select * from org where name='b';", 0);
    QCOMPARE(listedNames(Form1), QStringList{u"b"_s});
    // b was inserted second, so its key is 2. After the clear, Ids holds just that key.
    QCOMPARE(Form1->Ids, (std::vector<tarmelon::RecordId>{2}));
}

void ResultListTest::rowsOfAnyShapeKeepListAndIdsInStep_data()
{
    QTest::addColumn<QByteArray>("select");
    QTest::addColumn<QStringList>("rows"); // "id|first cell|last cell"
    // The first selected column is the key, and up to six further columns fill the cells. In "more
    // than seven", key 7 is followed by a through g, so the cells are a to f, g is dropped, and
    // the last cell is f.
    QTest::newRow("id alone") << QByteArray("select 5;") << QStringList{u"5||"_s};
    QTest::newRow("two columns") << QByteArray("select 6, 'x';") << QStringList{u"6|x|"_s};
    QTest::newRow("more than seven") << QByteArray("select 7,'a','b','c','d','e','f','g';") << QStringList{u"7|a|f"_s};
    // A row whose key is text or null is left out entirely. So in "mixed", the rows keyed 1 and 3
    // remain.
    QTest::newRow("text key left out") << QByteArray("select 'abc', 'x';") << QStringList{};
    QTest::newRow("null key left out") << QByteArray("select null, 'x';") << QStringList{};
    QTest::newRow("mixed") << QByteArray("select 1, 'a' union all select 'k', 'b' union all select 3, 'c';")
                           << QStringList{u"1|a|"_s, u"3|c|"_s};
}

void ResultListTest::rowsOfAnyShapeKeepListAndIdsInStep()
{
    QFETCH(QByteArray, select);
    QFETCH(QStringList, rows);
    Form1->ClearResults();
    Form1->ExecSql(select, 0);
    const ResultListModel *model = Form1->resultList();
    // Lengths are compared first, so the loop below indexes Ids only within range.
    QCOMPARE(static_cast<std::size_t>(model->rowCount()), Form1->Ids.size());
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown.append(QString::number(Form1->Ids[static_cast<std::size_t>(row)]) + u'|' + model->cellText(row, 0) + u'|'
                     + model->cellText(row, 5));
    QCOMPARE(shown, rows);
}

void ResultListTest::selectedRowLookup()
{
    insertRecords({{u"a"_s}, {u"b"_s}});
    Form1->ClearResults();
    Form1->ExecSql("select * from org;", 0);
    // With no selection, the row is -1 and the id is empty.
    QCOMPARE(Form1->selectedRow(), -1);
    QVERIFY(!Form1->selectedRecordId());
    ui(Form1).ListView1->selectRow(1);
    QCOMPARE(Form1->selectedRow(), 1);
    // Row 1 is b, whose key is 2.
    QCOMPARE(Form1->selectedRecordId(), std::optional<tarmelon::RecordId>(2));
    Form1->ClearResults();
    // Clearing the results also clears what the selection lookup returns.
    QVERIFY(!Form1->selectedRecordId());
}

// Nothing typed into the list could be stored, so nothing can be typed there.
void ResultListTest::noEditorOpensInTheList()
{
    insertRecords({{u"Старое"_s, u"Тип"_s}});
    Form1->ClearResults();
    Form1->ExecSql("select * from org;", 0);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTableView *list = ui(Form1).ListView1;
    const ResultListModel *model = Form1->resultList();
    for (int column = 0; column < ResultListModel::CellCount; ++column)
        QVERIFY(!(model->flags(model->index(0, column)) & Qt::ItemIsEditable));
    list->setFocus();
    list->selectRow(0);
    QTest::keyClick(list, Qt::Key_F2);
    // A second click on the selected row's name.
    const QPoint name = list->visualRect(model->index(0, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name);
    // Waiting past the double-click interval makes the second click a separate click on an already
    // selected row, not a double-click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name);
    QTest::qWait(50);
    QCOMPARE(QApplication::focusWidget(), list);
    // Focus stays on the list, and no line editor was created in its viewport.
    QVERIFY(list->viewport()->findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(model->cellText(0, 0), u"Старое"_s);
}

void ResultListTest::aCutCellShowsItsWholeTextOnHover_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toolTip"); // empty: none
    const QString longName = u"Национально-культурная автономия армян города Москвы"_s;
    // A tooltip is expected only when the text is cut. An empty expected value means no tooltip.
    QTest::newRow("cut") << longName << longName;
    QTest::newRow("fits") << u"Клуб"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    // Text that looks like markup is escaped and wrapped in a pre-wrap paragraph, so it shows
    // literally with its spaces kept.
    QTest::newRow("cut, looks like markup") << u"<b>Клуб</b>   армянской молодёжи города"_s
                                            << u"<p style=\"white-space:pre-wrap\">&lt;b&gt;Клуб&lt;/b&gt;   армянской "
                                               u"молодёжи города</p>"_s;
}

void ResultListTest::aCutCellShowsItsWholeTextOnHover()
{
    QFETCH(QString, name);
    QFETCH(QString, toolTip);
    insertRecords({{name, u"Тип"_s}});
    Form1->ClearResults();
    Form1->ExecSql("select * from org;", 0);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTableView *list = ui(Form1).ListView1;
    QToolTip::hideText();
    // Any tooltip left from earlier is hidden first, so the check below sees only this hover.
    QTRY_VERIFY(!QToolTip::isVisible());
    const QPoint cell = list->visualRect(list->model()->index(0, 0)).center();
    // This is a synthetic hover at the cell's centre, given in viewport coordinates along with its
    // global position.
    QHelpEvent hover(QEvent::ToolTip, cell, list->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(list->viewport(), &hover);
    if (toolTip.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
    } else {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), toolTip);
    }
    QToolTip::hideText();
}

// The list keeps its rows in large chunks and uses them again after it is
// emptied: rows small and far larger than a chunk, filled again and again,
// each keep their cells, as the exports read them too.
void ResultListTest::rowsOfEverySizeKeepTheirCellsThroughRefills()
{
    ResultListModel model;
    // 9 << 20 is 9,437,184 bytes.
    const QByteArray huge(9 << 20, 'x'); // larger than a chunk
    const auto fill = [&](const QList<QByteArray> &names) {
        model.clear();
        // The Appending object lives until the end of the lambda, around all the appendRow calls
        // for one fill.
        const ResultListModel::Appending appending(model);
        for (const QByteArray &name : names) {
            const char *values[] = {name.constData(), "тип", nullptr, "город", "", "народ"};
            model.appendRow(values, 6);
        }
    };
    const auto names = [&] {
        QList<QByteArray> shown;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString name = model.cellText(row, 0);
            // Long names are shortened to "huge" and their length, so a failure prints something
            // readable.
            shown.append(name.size() > 1000 ? "huge " + QByteArray::number(name.size()) : name.toUtf8());
            shown.append(model.cellText(row, 5).toUtf8());
        }
        return shown;
    };
    QList<QByteArray> many;
    for (int row = 0; row < 50000; ++row)
        many.append("организация " + QByteArray::number(row));
    // The fills run in turn: 50,000 small rows, huge rows between small ones, two huge rows, three
    // small rows, then none. Each fill follows a clear.
    for (const QList<QByteArray> &rows : {many, QList<QByteArray>{"a", huge, "b"}, QList<QByteArray>{huge, huge},
                                          many.mid(0, 3), QList<QByteArray>{}}) {
        fill(rows);
        QList<QByteArray> expected;
        for (const QByteArray &row : rows)
            expected << (row.size() > 1000 ? "huge " + QByteArray::number(row.size()) : row) << "народ";
        QCOMPARE(names(), expected);
        // The view the exports read must agree with the model on the row count and on the last
        // row's city cell.
        const tarmelon::ShownList &shown = model.asShownList();
        QCOMPARE(shown.rowCount(), qint64(rows.size()));
        if (!rows.isEmpty())
            QCOMPARE(shown.row(rows.size() - 1)[3], std::string_view("город"));
    }
}

// Emptied, the list keeps its memory for a fill as long as the last; a
// shorter fill gives back what it did not take.
void ResultListTest::aShorterFillGivesBackWhatItDidNotTake()
{
    ResultListModel model;
    const auto fill = [&](int rows) {
        model.clear();
        {
            const ResultListModel::Appending appending(model);
            // Each row carries a 200-byte name.
            const QByteArray name(200, 'x');
            for (int row = 0; row < rows; ++row) {
                const char *values[] = {name.constData(), "тип", "председатель", "город", "адрес", "народ"};
                model.appendRow(values, 6);
            }
        }
        return model.bytesHeld();
    };
    const std::size_t long_ = fill(100000);
    // 100,000 rows of 200 bytes need at least 20,000,000 bytes.
    QVERIFY(long_ >= 100000 * 200);
    // Refilling with the same number of rows holds exactly the same number of bytes.
    QCOMPARE(fill(100000), long_); // the same memory again
    const std::size_t short_ = fill(10);
    // Ten rows hold some memory, but at most 8 << 20 bytes, which is 8,388,608.
    QVERIFY2(short_ > 0 && short_ <= 8 << 20, qPrintable(QString::number(short_)));
    // An empty fill after the ten-row fill holds the same bytes as that fill.
    QCOMPARE(fill(0), short_);
    QCOMPARE(model.rowCount(), 0);
}

QTEST_MAIN(ResultListTest)
#include "tst_resultlist.moc"
