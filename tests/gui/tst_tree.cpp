// SPDX-License-Identifier: GPL-3.0-or-later
// The city and type tree: the one-pass build gives exactly the nodes of the
// per-city statements, and a click narrows the list to the node's records.
#include "core/CityTypeGrouping.h"
#include "core/StatementTexts.h"
#include "support/core/StatementLog.h"
#include "support/gui/Controls.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/WindowTest.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/windows/Unit1.h"

#include <QApplication>
#include <QHelpEvent>
#include <QRandomGenerator>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;

// Each test function, and each data row, gets a fresh WindowTest with a written catalogue. cleanup
// fails the test on any message box still recorded, so tests that expect boxes clear them after
// checking.
class TreeTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void treeIsAsTheCityStatementsGiveIt_data();
    void treeIsAsTheCityStatementsGiveIt();
    void treeAgreesWithTheCityStatementsOnMixedRecords();
    void onlyTheProgramsOwnTableIsBuiltInOnePass_data();
    void onlyTheProgramsOwnTableIsBuiltInOnePass();
    void aChangeOfRecordsIsFollowedByNoSecondScan();
    void failingTypeStatementsAreEachShown();
    void anUnusableConnectionIsShownOnce();
    void rebuildDropsTheSelection();

    void clickListsTheNodesRecords_data();
    void clickListsTheNodesRecords();
    void aMouseClickOnANodeNarrowsTheList();
    void aClickOnBlankSpaceChangesNeitherTreeNorList();
    void aCutNodeShowsItsWholeTextOnHover();
    void clickWithoutSelectedNodeChangesNothing();
    void clickInAnEmptyTreeChangesNothing();

private:
    // Made in init and reset in cleanup, so Form1, its connection and the catalogue of one test
    // are gone before the next starts.
    std::unique_ptr<WindowTest> m_windows;

    // Runs the statements through a CatalogueFile opened on the catalogue's path, not through the
    // window's own connection Form1->Db.
    void exec(const QByteArray &statements);
    // Every record listed again, and the tree rebuilt right after, as a change
    // of records does it: made from the list, with no statement of its own.
    void buildFromTheListedRecords();
    // A null type returns the city node itself; an empty but non-null type looks for a child whose
    // text is empty. The first match wins, which matters where two top-level nodes share a text,
    // such as two empty city nodes. Returns nullptr when nothing matches.
    QTreeWidgetItem *node(const QString &city, const QString &type = {}) const;
};

void TreeTest::init()
{
    m_windows = std::make_unique<WindowTest>();
    // The catalogue is written before start, so the window opens an existing file with the org
    // table.
    m_windows->writeCatalogue();
    QVERIFY(m_windows->start());
}

void TreeTest::cleanup()
{
    // The lines are taken before the reset, which destroys the dialogs' record along with the
    // windows.
    const QStringList boxes = m_windows->dialogs.lines();
    // Reset before the check: QVERIFY2 returns on failure, and the windows must be torn down
    // either way.
    m_windows.reset();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
}

void TreeTest::exec(const QByteArray &statements)
{
    CatalogueFile(m_windows->cataloguePath()).exec(statements);
}

void TreeTest::buildFromTheListedRecords()
{
    // The log is attached to the window's own handle, so it records every statement the relisting
    // and the rebuild run.
    StatementLog log(Form1->Db.handle());
    Form1->listEveryRecordAndRebuildTree(tarmelon::statements::selectAll());
    // Only the list's select is expected, so the rebuild may not run a statement of its own; the
    // tree must come from the listed rows.
    QCOMPARE(log.statements, QStringList{u"select * from org;"_s});
}

QTreeWidgetItem *TreeTest::node(const QString &city, const QString &type) const
{
    // A linear search over top-level nodes and then their children; the trees in these tests are
    // small.
    for (int index = 0; index < ui(Form1).TreeView1->topLevelItemCount(); ++index) {
        QTreeWidgetItem *cityNode = ui(Form1).TreeView1->topLevelItem(index);
        if (cityNode->text(0) != city)
            continue;
        if (type.isNull())
            return cityNode;
        for (int child = 0; child < cityNode->childCount(); ++child) {
            if (cityNode->child(child)->text(0) == type)
                return cityNode->child(child);
        }
    }
    return nullptr;
}

void TreeTest::treeIsAsTheCityStatementsGiveIt_data()
{
    // A raw SQL values fragment, pasted after "insert into org(city, type) values". Each type line
    // in the expected tree is indented by two spaces.
    QTest::addColumn<QByteArray>("records"); // "(city, type)" value lists
    QTest::addColumn<QStringList>("tree");

    // No insert is run, and all three ways of building give an empty tree.
    QTest::newRow("empty table") << QByteArray() << QStringList{};
    QTest::newRow("order of first appearance, not sorted")
        << QByteArray("('Уфа','Клуб'),('Казань','Центр'),('Уфа','Общество'),('Казань','Клуб'),('Уфа','Клуб')")
        << QStringList{u"Уфа"_s, u"  Клуб"_s, u"  Общество"_s, u"Казань"_s, u"  Центр"_s, u"  Клуб"_s};
    // The NULL city's node asks for the empty city, which no record has, so it has no children. In
    // the next row both empty nodes list the empty city's types: 'b' once, despite its two
    // records, and NULL shown as empty.
    QTest::newRow("NULL city alone has no types") << QByteArray("(NULL,'Клуб')") << QStringList{u""_s};
    // Both empty nodes run the statement for the empty text.
    QTest::newRow("NULL and empty cities share the empty city's types")
        << QByteArray("(NULL,'a'),('','b'),(NULL,'c'),('',NULL),('','b')")
        << QStringList{u""_s, u"  b"_s, u"  "_s, u""_s, u"  b"_s, u"  "_s};
    // Doubled quotes in the SQL store one quote each, so 'O''Brien' is stored as O'Brien and ''''
    // as a single quote. Both must reach the type statements intact.
    QTest::newRow("quotes in cities and types") << QByteArray("('O''Brien','Клуб ''Дружба'''),('''','''')")
                                                << QStringList{u"O'Brien"_s, u"  Клуб 'Дружба'"_s, u"'"_s, u"  '"_s};
    // Nodes are matched by level: the type "Казань" under Уфа is not merged with the city node
    // "Казань".
    QTest::newRow("a type named like a city stays a leaf")
        << QByteArray("('Уфа','Казань'),('Казань','Клуб')")
        << QStringList{u"Уфа"_s, u"  Казань"_s, u"Казань"_s, u"  Клуб"_s};
    // Each city lists its own types in order of first appearance. The repeated ('A','x') adds
    // nothing, and x appears under both A and B.
    QTest::newRow("overlapping types") << QByteArray("('A','x'),('B','x'),('A','y'),('B','z'),('A','x')")
                                       << QStringList{u"A"_s, u"  x"_s, u"  y"_s, u"B"_s, u"  x"_s, u"  z"_s};
    // Cities are compared byte for byte, so a change of letter case or a trailing blank makes a
    // separate node.
    QTest::newRow("letter case and blanks make other cities")
        << QByteArray("('Москва','a'),('москва','b'),('Москва ','c')")
        << QStringList{u"Москва"_s, u"  a"_s, u"москва"_s, u"  b"_s, u"Москва "_s, u"  c"_s};
    // Windows-1251 bytes stored as text show as empty: the node asks for the
    // empty city.
    QTest::newRow("malformed city") << QByteArray("(CAST(X'CEE1F9E5F1F2E2EE' AS TEXT),'t1'),('','t2')")
                                    << QStringList{u""_s, u"  t2"_s, u""_s, u"  t2"_s};
    // The byte-order mark is kept in both the shown text and the city asked for, so it does not
    // merge with the plain "Уфа".
    QTest::newRow("a byte-order mark is part of the city")
        << QByteArray("(char(65279)||'Уфа','t1'),('Уфа','t2')")
        << QStringList{u"\uFEFFУфа"_s, u"  t1"_s, u"Уфа"_s, u"  t2"_s};
    // The blob node shows "Уфа" but asks for the text city. SQLite never finds a blob equal to
    // text, so that node lists t2 and not its own t1.
    QTest::newRow("blob city shows as its text and gets the text's types")
        << QByteArray("(CAST('Уфа' AS BLOB),'t1'),('Уфа','t2')")
        << QStringList{u"Уфа"_s, u"  t2"_s, u"Уфа"_s, u"  t2"_s};
    // Each of the three nodes shows and asks for "a", so each lists only t3, the type of the
    // record whose city is exactly "a".
    QTest::newRow("NUL inside a city: the text up to it")
        << QByteArray("('a'||char(0)||'b','t1'),('a'||char(0)||'c','t2'),('a','t3')")
        << QStringList{u"a"_s, u"  t3"_s, u"a"_s, u"  t3"_s, u"a"_s, u"  t3"_s};
    // NULL and '' are two empty children. The blob 'x', the text 'x' and the two texts with a NUL
    // after x are four "x" children. The repeated NULL and 'x' add none, giving six children.
    QTest::newRow("types told apart by storage class and hidden bytes")
        << QByteArray("('A',NULL),('A',''),('A',CAST('x' AS BLOB)),('A','x'),('A','x'||char(0)||'1'),"
                      "('A','x'||char(0)||'2'),('A',NULL),('A','x')")
        << QStringList{u"A"_s, u"  "_s, u"  "_s, u"  x"_s, u"  x"_s, u"  x"_s, u"  x"_s};
}

void TreeTest::treeIsAsTheCityStatementsGiveIt()
{
    QFETCH(QByteArray, records);
    QFETCH(QStringList, tree);
    // Skipped when empty, because "values;" alone is not a valid statement.
    if (!records.isEmpty())
        exec("insert into org(city, type) values" + records + ";");
    // All three builders are compared only on a table of the program's own shape.
    QVERIFY(tarmelon::orgTableHasOwnShape(Form1->Db));

    // The same expected lines are checked after the one pass, after the rebuild from the listed
    // records, and after the per-city statements.
    Form1->FillTree(); // the one pass over the records
    QCOMPARE(treeLines(ui(Form1).TreeView1, TreeMarks::States), tree);
    buildFromTheListedRecords();
    QCOMPARE(treeLines(ui(Form1).TreeView1, TreeMarks::States), tree);
    Form1->FillTreeByCityStatements();
    QCOMPARE(treeLines(ui(Form1).TreeView1, TreeMarks::States), tree);
}

void TreeTest::treeAgreesWithTheCityStatementsOnMixedRecords()
{
    // SQL expressions, not values: each is pasted into an insert as it stands.
    const QList<QByteArray> cities{"NULL",
                                   "''",
                                   "'Уфа'",
                                   "'уфа'",
                                   "'O''Neil'",
                                   "CAST('Уфа' AS BLOB)",
                                   "CAST(X'C0' AS TEXT)",
                                   "'Казань'",
                                   "'Тверь'",
                                   "'a'||char(0)||'b'"};
    const QList<QByteArray> types{"NULL",
                                  "''",
                                  "'Клуб'",
                                  "'Центр'",
                                  "'Уфа'",
                                  "CAST('Клуб' AS BLOB)",
                                  "'Общество'",
                                  "'Дом ''Мир'''",
                                  "'x'||char(0)||'y'"};
    // A fixed seed makes the same 3000 records on every run.
    QRandomGenerator random(20261212);
    QByteArray statements;
    for (int record = 0; record < 3000; ++record) {
        // Names run from r0 to r2999; each record gets a random city and type from the lists
        // above.
        statements += "insert into org(name, city, type) values('r" + QByteArray::number(record) + "',"
                      + cities[random.bounded(cities.size())] + "," + types[random.bounded(types.size())] + ");";
    }
    // One transaction for all inserts, instead of one commit per statement.
    exec("begin;" + statements + "commit;");
    // The per-city statements build the reference tree, which the other two builders must match.
    Form1->FillTreeByCityStatements();
    const QStringList expected = treeLines(ui(Form1).TreeView1, TreeMarks::States);
    // 10 city nodes plus 9 types under each gives 100 lines. The city with a NUL inside finds no
    // types, so 9 come off, leaving 91. Every other city, including NULL, the blob and the cast
    // one, must find all nine types.
    QCOMPARE(expected.size(), 10 + 10 * 9 - 9); // the city with a NUL inside asks for "a", which no record has
    Form1->FillTree();
    QCOMPARE(treeLines(ui(Form1).TreeView1, TreeMarks::States), expected);
    buildFromTheListedRecords();
    QCOMPARE(treeLines(ui(Form1).TreeView1, TreeMarks::States), expected);
}

void TreeTest::onlyTheProgramsOwnTableIsBuiltInOnePass_data()
{
    QTest::addColumn<QByteArray>("change");
    // True only for the table as the program creates it. Any index, trigger or other column set
    // makes it false.
    QTest::addColumn<bool>("own");
    QTest::newRow("as created") << QByteArray() << true;
    QTest::newRow("index on city") << QByteArray("create index byCity on org(city);") << false;
    QTest::newRow("trigger") << QByteArray("create trigger t after insert on org begin select 1; end;") << false;
    QTest::newRow("other columns") << QByteArray(
        "drop table org; create table org(id integer primary key, name, city collate nocase, type);")
                                   << false;
    QTest::newRow("no org table") << QByteArray("drop table org;") << false;
}

void TreeTest::onlyTheProgramsOwnTableIsBuiltInOnePass()
{
    QFETCH(QByteArray, change);
    QFETCH(bool, own);
    if (!change.isEmpty())
        exec(change);
    // Confirms the shape check itself before checking what the window does.
    QCOMPARE(tarmelon::orgTableHasOwnShape(Form1->Db), own);
    // The window, which learnt at start-up that org was its own, notices the
    // change of another program: after every record is listed again the tree
    // is made from the list only on the program's own table.
    StatementLog log(Form1->Db.handle());
    // The window checked the table's shape at start-up, before the change was made; the test
    // requires it to notice the change on this relisting.
    Form1->listEveryRecordAndRebuildTree(tarmelon::statements::selectAll());
    // In the "no org table" row the select fails and a box is shown; it is cleared here so cleanup
    // does not fail.
    m_windows->dialogs.clear(); // a missing table is reported, as ever
    // With every list select removed, what remains was run by the tree rebuild. That remainder is
    // empty exactly on the program's own table.
    log.statements.removeAll(u"select * from org;"_s);
    QCOMPARE(log.statements.isEmpty(), own);
}

// A delete refreshes the list and the tree; the tree reads nothing again.
void TreeTest::aChangeOfRecordsIsFollowedByNoSecondScan()
{
    exec("insert into org(name, city, type) values('a','Уфа','Клуб'),('b','Казань','Центр'),('c','Уфа','Фонд');");
    ui(Form1).ToolButton5->trigger(); // «Показать все»
    // Row 1 is the second listed record, 'b' with id 2, the one deleted below.
    ui(Form1).ListView1->selectRow(1);
    // The delete asks first; the answer is given ahead so the call does not block.
    m_windows->dialogs.answerNextQuestion(Dialogs::Answer::Yes);
    StatementLog log(Form1->Db.handle());
    ui(Form1).ToolButton3->trigger(); // «Удалить»
    // After the delete's own transaction (its check of the record, its step
    // of the change history), the list is read once, and the tree not again.
    const qsizetype deleted = log.statements.indexOf(u"delete from org where id=2"_s);
    QVERIFY(deleted >= 0);
    // The commit is searched for from the delete onward, so an earlier commit cannot match.
    const qsizetype committed = log.statements.indexOf(u"commit;"_s, deleted);
    QVERIFY(committed > deleted);
    // After the commit only the list's select runs; no statement builds the tree.
    QCOMPARE(log.statements.mid(committed + 1), QStringList{u"select * from org;"_s});
    // Казань is gone because its one record was deleted. The tree follows the relisted rows
    // without reading the table again.
    QCOMPARE(treeLines(ui(Form1).TreeView1, TreeMarks::States), (QStringList{u"Уфа"_s, u"  Клуб"_s, u"  Фонд"_s}));
    QCOMPARE(m_windows->dialogs.boxes.size(), 1); // the question
    m_windows->dialogs.clear();
}

void TreeTest::failingTypeStatementsAreEachShown()
{
    // The table has no type column: the city statement still works, but every type statement
    // fails.
    exec("drop table org; create table org(id integer primary key, name, city);"
         "insert into org(name, city) values('a','Уфа'),('b','Казань'),('c','Уфа');");
    Form1->FillTree();
    // The city nodes stay, without children. Each city's failing statement shows its own box, two
    // in all.
    QCOMPARE(treeLines(ui(Form1).TreeView1, TreeMarks::States), (QStringList{u"Уфа"_s, u"Казань"_s}));
    QCOMPARE(m_windows->dialogs.lines(),
             QStringList(2, u"plain|%1|no such column: type"_s.arg(Dialogs::applicationTitle())));
    m_windows->dialogs.clear();
}

void TreeTest::anUnusableConnectionIsShownOnce()
{
    // A window separate from Form1, whose connection was never opened.
    TForm1 unopened; // its connection never opened: the engine refuses everything
    unopened.FillTree();
    QCOMPARE(ui(&unopened).TreeView1->topLevelItemCount(), 0);
    // A single box for the whole attempt, not one per failing statement.
    QCOMPARE(
        m_windows->dialogs.lines(),
        QStringList{u"plain|%1|Нет соединения с базой данных: запрос не выполнен."_s.arg(Dialogs::applicationTitle())});
    m_windows->dialogs.clear();
}

void TreeTest::rebuildDropsTheSelection()
{
    exec("insert into org(city, type) values('Уфа','Клуб'),('Казань','Центр');");
    Form1->FillTree();
    ui(Form1).TreeView1->expandAll();
    // The node is current before the rebuild. The same texts come back, but the new items are
    // other objects, and none is selected.
    ui(Form1).TreeView1->setCurrentItem(node(u"Уфа"_s, u"Клуб"_s));
    Form1->FillTree();
    QCOMPARE(treeLines(ui(Form1).TreeView1, TreeMarks::States),
             (QStringList{u"Уфа"_s, u"  Клуб"_s, u"Казань"_s, u"  Центр"_s}));
    QVERIFY(ui(Form1).TreeView1->selectedItems().isEmpty());
}

void TreeTest::clickListsTheNodesRecords_data()
{
    QTest::addColumn<QString>("city");
    // The records are: a 1 Уфа Клуб, b 2 Казань Клуб, c 3 Уфа Центр, d 4 Казань empty, e 5 Уфа
    // Клуб, f 6 O'Neil, g 7 NULL Клуб, h 8 уфа Клуб, and i 9 Уфа with a byte-order mark.
    QTest::addColumn<QString>("type"); // null: the city node itself
    QTest::addColumn<QStringList>("records");
    // Уфа lists ids 1, 3 and 5. Record 8 differs in letter case and record 9 by its mark.
    QTest::newRow("city") << u"Уфа"_s << QString() << QStringList{u"1|a"_s, u"3|c"_s, u"5|e"_s};
    QTest::newRow("type in its city") << u"Уфа"_s << u"Клуб"_s << QStringList{u"1|a"_s, u"5|e"_s};
    QTest::newRow("same type in another city") << u"Казань"_s << u"Клуб"_s << QStringList{u"2|b"_s};
    QTest::newRow("quotes") << u"O'Neil"_s << u"Дом 'Мир'"_s << QStringList{u"6|f"_s};
    QTest::newRow("empty type") << u"Казань"_s << u""_s << QStringList{u"4|d"_s};
    // The NULL city's node asks for the empty city, which none has here.
    QTest::newRow("city without types") << u""_s << QString() << QStringList{};
    QTest::newRow("city with a byte-order mark") << u"\uFEFFУфа"_s << QString() << QStringList{u"9|i"_s};
}

void TreeTest::clickListsTheNodesRecords()
{
    QFETCH(QString, city);
    QFETCH(QString, type);
    QFETCH(QStringList, records);
    exec("insert into org(name, city, type) values('a','Уфа','Клуб'),('b','Казань','Клуб'),('c','Уфа','Центр'),"
         "('d','Казань',''),('e','Уфа','Клуб'),('f','O''Neil','Дом ''Мир'''),('g',NULL,'Клуб'),"
         "('h','уфа','Клуб'),('i',char(65279)||'Уфа','Клуб');");
    Form1->FillTree();
    QTreeWidgetItem *clicked = node(city, type);
    QVERIFY(clicked != nullptr);
    ui(Form1).TreeView1->setCurrentItem(clicked);
    // The slot is called directly after setting the current item, without a mouse event.
    Form1->TreeView1Click();
    QCOMPARE(listedIdsAndNames(Form1), records);
    // A second click empties the list first: the same records, once.
    Form1->TreeView1Click();
    QCOMPARE(listedIdsAndNames(Form1), records);
    QCOMPARE(ui(Form1).TreeView1->currentItem(), clicked);
    QVERIFY(clicked->isSelected());
}

void TreeTest::aMouseClickOnANodeNarrowsTheList()
{
    exec("insert into org(name, city, type) values('a','Уфа','Клуб'),('b','Казань','Клуб');");
    Form1->FillTree();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTreeWidget *tree = ui(Form1).TreeView1;
    const QRect place = tree->visualItemRect(node(u"Казань"_s));
    // A real press and release at the node's centre, so the click travels through the tree's own
    // mouse handling.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, place.center());
    QCOMPARE(listedIdsAndNames(Form1), QStringList{u"2|b"_s});
}

// Qt would clear the selection, and the tree would no longer say what the
// list is narrowed to.
void TreeTest::aClickOnBlankSpaceChangesNeitherTreeNorList()
{
    exec("insert into org(name, city, type) values('a','Уфа','Клуб'),('b','Казань','Клуб');");
    Form1->FillTree();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTreeWidget *tree = ui(Form1).TreeView1;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node(u"Казань"_s)).center());
    QCOMPARE(listedIdsAndNames(Form1), QStringList{u"2|b"_s});
    // Near the bottom of the viewport, below the two collapsed top-level nodes; the next line
    // makes sure no item is there.
    const QPoint blank(20, tree->viewport()->height() - 5);
    QVERIFY(!tree->indexAt(blank).isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, blank);
    // A double click on blank space must not clear the selection either.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, blank);
    QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem *>{node(u"Казань"_s)});
    QCOMPARE(tree->currentItem(), node(u"Казань"_s));
    QCOMPARE(listedIdsAndNames(Form1), QStringList{u"2|b"_s});
    // A press on blank space released over another node is no click on it.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, blank);
    // Pressed on blank space, released over Уфа: the selection and the list stay as they were.
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node(u"Уфа"_s)).center());
    QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem *>{node(u"Казань"_s)});
    QCOMPARE(listedIdsAndNames(Form1), QStringList{u"2|b"_s});
    // Clicks on the nodes still work.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node(u"Уфа"_s)).center());
    // Afterwards a plain click on Уфа still narrows the list, to record 1.
    QCOMPARE(listedIdsAndNames(Form1), QStringList{u"1|a"_s});
}

void TreeTest::aCutNodeShowsItsWholeTextOnHover()
{
    // Long enough to be cut in the tree's column, which is what makes the tooltip appear.
    const QString longName = u"Национально-культурная автономия армян"_s;
    exec("insert into org(name, city, type) values('a','Уфа','" + longName.toUtf8() + "');");
    Form1->FillTree();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QTreeWidget *tree = ui(Form1).TreeView1;
    tree->expandAll();
    const auto hover = [tree](QTreeWidgetItem *item) {
        QToolTip::hideText(); // which takes a moment
        // When a tooltip will not go away, a marker text is returned so that the comparison fails
        // with a readable value.
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return u"<a tooltip stays>"_s;
        const QPoint place = tree->visualItemRect(item).center();
        // The tooltip request Qt would send on hover, with both the local point and the global
        // point.
        QHelpEvent event(QEvent::ToolTip, place, tree->viewport()->mapToGlobal(place));
        QApplication::sendEvent(tree->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(hover(node(u"Уфа"_s, longName)), longName);
    // The city node's short text is shown whole, so it gets no tooltip.
    QCOMPARE(hover(node(u"Уфа"_s)), QString());
    // Hidden so no tooltip is left open when the next test starts.
    QToolTip::hideText();
}

void TreeTest::clickWithoutSelectedNodeChangesNothing()
{
    exec("insert into org(name, city, type) values('a','Уфа','Клуб'),('b','Казань','Клуб');");
    Form1->FillTree();
    Form1->ClearResults();
    // The list is filled by a plain statement, and the fresh tree has no current node.
    Form1->ExecSql("select * from org where name='b';", 0);
    // With no node selected, the click leaves the listed record b untouched.
    Form1->TreeView1Click();
    QCOMPARE(listedIdsAndNames(Form1), QStringList{u"2|b"_s});
}

void TreeTest::clickInAnEmptyTreeChangesNothing()
{
    // The tree of the empty catalogue, then a record listed.
    Form1->FillTree();
    // The record is added after the tree was built, and listing it does not rebuild the tree.
    exec("insert into org(name) values('a');");
    Form1->ClearResults();
    Form1->ExecSql("select * from org;", 0);
    QCOMPARE(ui(Form1).TreeView1->topLevelItemCount(), 0);
    // The tree has no nodes at all, and the click keeps record 1 listed.
    Form1->TreeView1Click();
    QCOMPARE(listedIdsAndNames(Form1), QStringList{u"1|a"_s});
}

QTEST_MAIN(TreeTest)
#include "tst_tree.moc"
