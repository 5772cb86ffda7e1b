// SPDX-License-Identifier: GPL-3.0-or-later
// The reference-list editor: three lists from their own tables with their own
// ids, add, rename and delete, and the main window disabled while it is shown.
#include "support/core/StatementLog.h"
#include "support/gui/Controls.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/RunUntilClosed.h"
#include "support/gui/WindowTest.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit2.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <memory>
#include <new>

using namespace Qt::StringLiterals;
using tarmelon::statements::ReferenceList;

namespace {

// The editor's list as "id|name" lines, its ids taken from its own id list.
QStringList entries()
{
    QStringList result;
    const int rows = ui(Form2).ListView1->rowCount();
    // When the list and the ids differ in length, this returns a single marker line instead of the
    // entries. Any comparison against expected entries then fails with a readable value, and the
    // loop below never indexes Ids past its end.
    if (static_cast<std::size_t>(rows) != Form2->Ids.size())
        return {u"list and ids out of step"_s};
    for (int row = 0; row < rows; ++row)
        result.append(QString::number(Form2->Ids[static_cast<std::size_t>(row)]) + u'|'
                      + ui(Form2).ListView1->item(row, 0)->text());
    return result;
}

// This is the state after loading, cancelling or storing: 190 high, edit group hidden, and the
// list and the first three buttons enabled. Every part must hold, so a failing QVERIFY(browsing())
// does not say which part broke.
bool browsing()
{
    return Form2->height() == 190 && !ui(Form2).GroupBox2->isVisible() && ui(Form2).ListView1->isEnabled()
           && ui(Form2).SpeedButton1->isEnabled() && ui(Form2).SpeedButton2->isEnabled()
           && ui(Form2).SpeedButton3->isEnabled();
}

// This is the mirror of browsing(): 274 high, edit group shown, and the list and the first three
// buttons disabled. SpeedButton4 and SpeedButton5 are not checked here.
bool editing()
{
    return Form2->height() == 274 && ui(Form2).GroupBox2->isVisible() && !ui(Form2).ListView1->isEnabled()
           && !ui(Form2).SpeedButton1->isEnabled() && !ui(Form2).SpeedButton2->isEnabled()
           && !ui(Form2).SpeedButton3->isEnabled();
}

// Any name other than city or cat falls through to N5. So "dias" and a misspelt table name both
// trigger the same action.
QAction *opener(const QString &table)
{
    return table == u"city"_s ? ui(Form1).N3 : table == u"cat"_s ? ui(Form1).N4 : ui(Form1).N5;
}

// Dialog lines read "kind|title|text". This prefix is a warning box with its title, and tests
// append the message text.
const QString warning = u"warning|Внимание!|"_s;

} // namespace

class ReferenceEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void eachListLoadsFromItsOwnTable_data();
    void eachListLoadsFromItsOwnTable();
    void showingAgainLoadsTheListChosenLast();
    void rowsWithoutAnIntegerKeyAreLeftOut();
    void addStoresTheName_data();
    void addStoresTheName();
    void renameStoresTheNameOfTheEntryItShows_data();
    void renameStoresTheNameOfTheEntryItShows();
    void cancelStoresNothing();
    void renameAndDeleteNeedASelection();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void aCatalogueWithoutTheTables_data();
    void aCatalogueWithoutTheTables();
    void theMainWindowIsDisabledUntilTheWindowCloses_data();
    void theMainWindowIsDisabledUntilTheWindowCloses();
    void aRowThatFailsOnOurSideIsReportedOnceTheEngineIsDone();

private:
    // A new WindowTest is created in init and reset in cleanup. So each test function, and each of
    // its data rows, starts with no windows and writes its own catalogue.
    std::unique_ptr<WindowTest> m_windows;
    // This holds the main list as start() found it. Tests compare listedRows() with it to show
    // that the editor never reloads or changes the main list.
    QStringList m_mainRows;

    // withTables false writes the catalogue without the three reference tables. It is used when a
    // test creates its own cat table or needs the tables missing.
    void start(bool withTables = true);
    void open(const QString &table);
    std::vector<QStringList> stored(const QString &table);
};

void ReferenceEditorTest::init()
{
    // Qt Test calls init before each test function and each data row, so no window or dialog
    // record carries over between rows.
    m_windows = std::make_unique<WindowTest>();
}

void ReferenceEditorTest::cleanup()
{
    m_windows.reset();
}

void ReferenceEditorTest::start(bool withTables)
{
    // Keys that differ from the row numbers; the nationalities' columns in
    // another order and spelling.
    const QByteArray tables = "create table city(id integer primary key autoincrement, name varchar(128));"
                              "insert into city(id, name) values(10, 'Москва'), (20, 'Казань'), (35, 'Уфа');"
                              "create table cat(id integer primary key autoincrement, name varchar(128));"
                              "insert into cat(id, name) values(3, 'Общество'), (7, 'Клуб');"
                              "create table dias(Name text, code text, ID integer primary key);"
                              "insert into dias(ID, Name, code) values(100, 'армяне', 'hy'), (200, 'татары', 'tt');";
    // Two organisation rows go in either way. Only the extra SQL is left out, as an empty
    // QByteArray, when withTables is false.
    m_windows->writeCatalogue(
        {
            {u"Союз армян"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира, 1"_s, u"армяне"_s},
            {u"Центр"_s, u"Клуб"_s, u"Иванов"_s, u"Казань"_s, u"ул. Баумана, 2"_s, u"татары"_s},
        },
        withTables ? tables : QByteArray());
    QVERIFY(m_windows->start());
    // Start-up must show no dialog at all. On failure the message lists every dialog line that was
    // recorded.
    QVERIFY2(m_windows->dialogs.boxes.isEmpty(), qPrintable(m_windows->dialogs.lines().join(u'\n')));
    m_mainRows = listedRows();
    // The two catalogue rows must both be listed. Otherwise later comparisons against m_mainRows
    // would prove nothing.
    QCOMPARE(m_mainRows.size(), 2);
}

void ReferenceEditorTest::open(const QString &table)
{
    // A failed QVERIFY here returns from this helper only. Qt Test has already recorded the
    // failure, but the caller carries on.
    opener(table)->trigger();
    QVERIFY(Form2->isVisible());
}

std::vector<QStringList> ReferenceEditorTest::stored(const QString &table)
{
    // This reads the table from the file itself rather than from the editor. Ordering by id
    // returns [id, name] rows in key order, so back() is the highest key.
    return m_windows->stored("select id, name from " + table.toUtf8() + " order by id;");
}

void ReferenceEditorTest::layout()
{
    start();
    // Its frame at the browsing height: tst_toolwindows.
    QCOMPARE(Form2->RefKind, ReferenceList::Cities);
    // Before any list is opened, the kind defaults to Cities and no table name is set.
    QVERIFY(Form2->RefTable.isEmpty());
    QCOMPARE(ui(Form2).GroupBox1->geometry(), QRect(0, 0, 441, 145));
    QCOMPARE(ui(Form2).ListView1->geometry(), QRect(2, 15, 437, 128));
    QCOMPARE(ui(Form2).ListView1->columnCount(), 1);
    QCOMPARE(ui(Form2).ListView1->horizontalHeaderItem(0)->text(), u"Наименование:"_s);
    QCOMPARE(ui(Form2).ListView1->columnWidth(0), 400);
    QVERIFY(ui(Form2).ListView1->showGrid());
    QCOMPARE(ui(Form2).ListView1->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(ui(Form2).ListView1->selectionMode(), QAbstractItemView::SingleSelection);
    const QPalette palette = ui(Form2).ListView1->palette();
    // The inactive highlight equals the active one, so a selected row looks the same after the
    // window loses focus.
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight),
             palette.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(ui(Form2).GroupBox2->geometry(), QRect(0, 192, 441, 81));
    QVERIFY(ui(Form2).GroupBox2->isHidden());
    QCOMPARE(ui(Form2).Label1->text(), u"Имя:"_s);
    QCOMPARE(ui(Form2).Label1->buddy(), ui(Form2).Edit1);
    QCOMPARE(ui(Form2).Edit1->geometry(), QRect(40, 16, 393, 21));
    // QLineEdit's default maxLength is 32767, so this checks that the limit was raised far above
    // the default.
    QVERIFY(ui(Form2).Edit1->maxLength() > 1'000'000);

    const QList<QToolButton *> buttons{ui(Form2).SpeedButton1, ui(Form2).SpeedButton2, ui(Form2).SpeedButton3,
                                       ui(Form2).SpeedButton4, ui(Form2).SpeedButton5};
    const QStringList texts{u"Добавить"_s, u"Изменить"_s, u"Удалить"_s, u"ОК"_s, u"Отмена"_s};
    const QList<QRect> places{
        {128, 152, 97, 33}, {232, 152, 97, 33}, {336, 152, 97, 33}, {232, 40, 97, 33}, {336, 40, 97, 33}};
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons[i]->text(), texts[i]);
        QCOMPARE(buttons[i]->geometry(), places[i]);
        QVERIFY(buttons[i]->icon().isNull());
        QCOMPARE(buttons[i]->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(ui(Form2).SpeedButton4->parentWidget(), ui(Form2).GroupBox2);
}

void ReferenceEditorTest::eachListLoadsFromItsOwnTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<ReferenceList>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("expected");
    // Each row gives the table, its kind, its caption and the expected "id|name" lines. These use
    // the keys inserted by start() (10, 20, 35 for cities), so ids taken from row numbers would
    // not match.
    QTest::newRow("cities") << u"city"_s << ReferenceList::Cities << u"Города"_s
                            << QStringList{u"10|Москва"_s, u"20|Казань"_s, u"35|Уфа"_s};
    QTest::newRow("categories") << u"cat"_s << ReferenceList::Categories << u"Категории"_s
                                << QStringList{u"3|Общество"_s, u"7|Клуб"_s};
    QTest::newRow("nationalities") << u"dias"_s << ReferenceList::Nationalities << u"Народности"_s
                                   << QStringList{u"100|армяне"_s, u"200|татары"_s};
}

void ReferenceEditorTest::eachListLoadsFromItsOwnTable()
{
    QFETCH(QString, table);
    QFETCH(ReferenceList, kind);
    QFETCH(QString, caption);
    QFETCH(QStringList, expected);
    start();
    // The main ids are copied before opening, so they can be compared after the editor has loaded
    // its own list.
    const std::vector<tarmelon::RecordId> mainIds = Form1->Ids;
    // Selecting main row 1 lets the test show that opening the editor keeps the main selection.
    ui(Form1).ListView1->selectRow(1);
    // The log starts just before opening, so it holds only what opening runs: exactly one select
    // of the chosen table.
    StatementLog log(Form1->Db.handle());
    open(table);
    QCOMPARE(log.statements, QStringList{u"select * from "_s + table + u';'});
    QCOMPARE(Form2->windowTitle(), caption);
    QCOMPARE(ui(Form2).GroupBox1->title(), caption + u':');
    QCOMPARE(Form2->RefKind, kind);
    QCOMPARE(Form2->RefTable, table.toUtf8());
    QCOMPARE(entries(), expected);
    QVERIFY(browsing());
    QVERIFY(!Form1->isEnabled());
    QCOMPARE(Form1->ListTarget, 1);
    // The main window's list, its ids and its selection stay as they were.
    QCOMPARE(listedRows(), m_mainRows);
    // The editor fills its own Ids, so the main window's Ids must be untouched.
    QCOMPARE(Form1->Ids, mainIds);
    QCOMPARE(Form1->selectedRow(), 1);
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

void ReferenceEditorTest::showingAgainLoadsTheListChosenLast()
{
    start();
    open(u"city"_s);
    ui(Form2).ListView1->selectRow(0);
    // Clicking add leaves the editor in editing mode when it is closed. This checks that reopening
    // does not resume that state.
    ui(Form2).SpeedButton1->click();
    // close() returns true when the close is accepted, and that must enable the main window again.
    QVERIFY(Form2->close());
    QVERIFY(Form1->isEnabled());
    open(u"dias"_s);
    QCOMPARE(Form2->RefTable, QByteArray("dias"));
    QCOMPARE(entries(), (QStringList{u"100|армяне"_s, u"200|татары"_s}));
    QVERIFY(browsing());
    // Reopening on another table leaves no row selected, so no selection from the city list
    // carries over.
    QCOMPARE(ui(Form2).ListView1->selectionModel()->selectedRows().size(), 0);
    QVERIFY(!Form1->isEnabled());
}

void ReferenceEditorTest::rowsWithoutAnIntegerKeyAreLeftOut()
{
    {
        // The block ends before start(), so this CatalogueFile is destroyed before the program
        // opens the same file.
        CatalogueFile file(m_windows->cataloguePath());
        // The id column has text affinity, so SQLite stores 5 and 6 as text too. The editor keeps
        // keys whose text reads as a whole number. 'x', null and '2.5' are dropped, and a null
        // name shows empty.
        file.exec("create table cat(id text, name text);"
                  "insert into cat values('x', 'буква'), ('5', 'пять'), (null, 'нет'), ('2.5', 'дробь'), (6, null);");
    }
    // start(false) keeps the catalogue's own SQL from creating cat a second time over this table.
    start(false);
    open(u"cat"_s);
    // Only rows that can be renamed and deleted by their key are listed, so
    // that the list and its ids stay in step.
    QCOMPARE(entries(), (QStringList{u"5|пять"_s, u"6|"_s}));
    QCOMPARE(listedRows(), m_mainRows);
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

void ReferenceEditorTest::addStoresTheName_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("literal"); // as the statement writes it
    // The literal column shows the quoting. Each single quote is doubled, so д'Артаньяны becomes
    // 'д''Артаньяны', and an empty name gives ''. The statement row stays inside one literal.
    QTest::newRow("Cyrillic") << u"city"_s << u"Новгород"_s << u"'Новгород'"_s;
    QTest::newRow("empty") << u"cat"_s << QString() << u"''"_s;
    QTest::newRow("quote") << u"dias"_s << u"д'Артаньяны"_s << u"'д''Артаньяны'"_s;
    QTest::newRow("statement") << u"city"_s << u"'); drop table city; --"_s << u"'''); drop table city; --'"_s;
    // These characters lie outside Windows-1251, so this row checks that they are stored and
    // reloaded unchanged.
    QTest::newRow("outside Windows-1251") << u"dias"_s << u"Ἕλληνες 😀"_s << u"'Ἕλληνες 😀'"_s;
}

void ReferenceEditorTest::addStoresTheName()
{
    QFETCH(QString, table);
    QFETCH(QString, name);
    QFETCH(QString, literal);
    start();
    open(table);
    const QStringList before = entries();
    // Text is typed before clicking add, so the test can show that add clears the field.
    ui(Form2).Edit1->setText(u"старое"_s);
    ui(Form2).SpeedButton1->click();
    QCOMPARE(Form2->RefAddMode, 1);
    QVERIFY(ui(Form2).Edit1->text().isEmpty());
    QCOMPARE(ui(Form2).GroupBox2->title(), u"Добавить запись"_s);
    QVERIFY(editing());
    ui(Form2).Edit1->setText(name);
    StatementLog log(Form1->Db.handle());
    ui(Form2).SpeedButton4->click();
    QCOMPARE(log.statements.value(0), u"begin immediate;"_s); // waits for another program's lock
    // The insert is the second statement, right after begin immediate.
    QCOMPARE(log.statements.value(1), u"insert into "_s + table + u"(name) values("_s + literal + u");"_s);
    // The tree is rebuilt in between; the reload comes last.
    QCOMPARE(log.statements.last(), u"select * from "_s + table + u';');
    QVERIFY(browsing());
    const std::vector<QStringList> rows = stored(table);
    QCOMPARE(rows.back().last(), name);
    // The new row is listed last and is the highest stored key. After city's explicit keys 10, 20
    // and 35, autoincrement gives 36, so the list must be the old lines plus "36|Новгород".
    QCOMPARE(entries(), before + QStringList{rows.back().join(u'|')});
    QCOMPARE(listedRows(), m_mainRows);
    QVERIFY(!Form1->isEnabled());
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

void ReferenceEditorTest::renameStoresTheNameOfTheEntryItShows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("literal");
    QTest::newRow("Cyrillic") << u"Великий Новгород"_s << u"'Великий Новгород'"_s;
    QTest::newRow("empty") << QString() << u"''"_s;
    QTest::newRow("statement") << u"x' where id=10; --"_s << u"'x'' where id=10; --'"_s;
}

void ReferenceEditorTest::renameStoresTheNameOfTheEntryItShows()
{
    QFETCH(QString, name);
    QFETCH(QString, literal);
    start();
    open(u"city"_s);
    // Row 1 is Казань, whose key is 20. The update must use that key from Ids, not the row number.
    ui(Form2).ListView1->selectRow(1);
    ui(Form2).SpeedButton2->click();
    QCOMPARE(Form2->RefAddMode, 0);
    QCOMPARE(ui(Form2).Edit1->text(), u"Казань"_s);
    QCOMPARE(ui(Form2).GroupBox2->title(), u"Изменить запись"_s);
    QVERIFY(editing());
    ui(Form2).Edit1->setText(name);
    StatementLog log(Form1->Db.handle());
    ui(Form2).SpeedButton4->click();
    // Statement 0 is begin immediate, and statement 1 is the update by key 20.
    QCOMPARE(log.statements.value(1), u"update city set name="_s + literal + u" where id=20;"_s);
    QCOMPARE(stored(u"city"_s),
             (std::vector<QStringList>{{u"10"_s, u"Москва"_s}, {u"20"_s, name}, {u"35"_s, u"Уфа"_s}}));
    QCOMPARE(entries(), (QStringList{u"10|Москва"_s, u"20|"_s + name, u"35|Уфа"_s}));
    QVERIFY(browsing());
    QCOMPARE(listedRows(), m_mainRows);
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

void ReferenceEditorTest::cancelStoresNothing()
{
    start();
    open(u"cat"_s);
    ui(Form2).ListView1->selectRow(0);
    ui(Form2).SpeedButton2->click();
    ui(Form2).Edit1->setText(u"не сохранять"_s);
    StatementLog log(Form1->Db.handle());
    // Cancel must run no statement. It leaves the typed text, the mode and the selected row as
    // they were.
    ui(Form2).SpeedButton5->click();
    QVERIFY(browsing());
    QVERIFY(log.statements.isEmpty());
    QCOMPARE(ui(Form2).Edit1->text(), u"не сохранять"_s);
    QCOMPARE(Form2->RefAddMode, 0);
    QCOMPARE(entries(), (QStringList{u"3|Общество"_s, u"7|Клуб"_s}));
    QCOMPARE(ui(Form2).ListView1->selectionModel()->selectedRows().value(0).row(), 0);
    QVERIFY(!Form1->isEnabled());
}

void ReferenceEditorTest::renameAndDeleteNeedASelection()
{
    start();
    open(u"city"_s);
    // Nothing is selected after opening, so each of the next two clicks only shows a warning.
    StatementLog log(Form1->Db.handle());
    ui(Form2).SpeedButton2->click();
    QVERIFY(browsing());
    ui(Form2).SpeedButton3->click();
    // The two warnings appear in click order, first for rename and then for delete.
    QCOMPARE(m_windows->dialogs.lines(), (QStringList{warning + u"Выберите запись для изменения!"_s,
                                                      warning + u"Выберите запись для удаления!"_s}));
    QVERIFY(log.statements.isEmpty());
    QVERIFY(browsing());
    QCOMPARE(entries().size(), 3);
}

void ReferenceEditorTest::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void ReferenceEditorTest::deleteAsksFirst()
{
    QFETCH(bool, yes);
    start();
    open(u"dias"_s);
    ui(Form2).ListView1->selectRow(1);
    // The answer is queued before the click, so the question box takes it without blocking the
    // test.
    m_windows->dialogs.answerNextQuestion(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
    StatementLog log(Form1->Db.handle());
    ui(Form2).SpeedButton3->click();
    QCOMPARE(m_windows->dialogs.lines(), QStringList{u"question|Внимание!|Действительно удалить выбранную запись?"_s});
    if (yes) {
        // On Yes, the transaction deletes by the key of row 1 (200, not 1), commits, and then
        // reloads the list.
        QCOMPARE(log.statements, (QStringList{u"begin immediate;"_s, u"delete from dias where id=200;"_s, u"commit;"_s,
                                              u"select * from dias;"_s}));
        QCOMPARE(stored(u"dias"_s), (std::vector<QStringList>{{u"100"_s, u"армяне"_s}}));
        QCOMPARE(entries(), QStringList{u"100|армяне"_s});
    } else {
        // On No, no statement runs and row 1 stays selected.
        QVERIFY(log.statements.isEmpty());
        QCOMPARE(stored(u"dias"_s).size(), std::size_t(2));
        QCOMPARE(entries(), (QStringList{u"100|армяне"_s, u"200|татары"_s}));
        QCOMPARE(ui(Form2).ListView1->selectionModel()->selectedRows().value(0).row(), 1);
    }
    QVERIFY(browsing());
    QCOMPARE(listedRows(), m_mainRows);
}

void ReferenceEditorTest::aCatalogueWithoutTheTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("cities") << u"city"_s;
    QTest::newRow("categories") << u"cat"_s;
    QTest::newRow("nationalities") << u"dias"_s;
}

void ReferenceEditorTest::aCatalogueWithoutTheTables()
{
    QFETCH(QString, table);
    // Without the tables, opening gets the engine's error text in a plain box titled with the
    // application name.
    start(false);
    const QString missing = u"plain|"_s + Dialogs::applicationTitle() + u"|no such table: "_s + table;
    open(table);
    QCOMPARE(m_windows->dialogs.lines(), QStringList{missing});
    QVERIFY(entries().isEmpty());
    QVERIFY(browsing());
    QVERIFY(!Form1->isEnabled());

    // A failed add still returns to browsing and reloads.
    m_windows->dialogs.clear();
    ui(Form2).SpeedButton1->click();
    ui(Form2).Edit1->setText(u"Новое"_s);
    ui(Form2).SpeedButton4->click();
    // Two identical lines appear: one from the failed insert and one from the reload that follows
    // it.
    QCOMPARE(m_windows->dialogs.lines(), (QStringList{missing, missing}));
    QVERIFY(browsing());

    // Rename and delete have nothing to act on.
    m_windows->dialogs.clear();
    ui(Form2).SpeedButton2->click();
    ui(Form2).SpeedButton3->click();
    QCOMPARE(m_windows->dialogs.lines(), (QStringList{warning + u"Выберите запись для изменения!"_s,
                                                      warning + u"Выберите запись для удаления!"_s}));
    QCOMPARE(listedRows(), m_mainRows);
    // Nothing creates the table.
    CatalogueFile file(m_windows->cataloguePath());
    // sqlite_master lists every table, so an empty result shows that no statement created this
    // one.
    QVERIFY(file.rows("select name from sqlite_master where name='" + table.toUtf8() + "';").empty());
}

void ReferenceEditorTest::theMainWindowIsDisabledUntilTheWindowCloses_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("browsing") << u"browsing"_s;
    QTest::newRow("adding") << u"adding"_s;
    QTest::newRow("renaming") << u"renaming"_s;
}

void ReferenceEditorTest::theMainWindowIsDisabledUntilTheWindowCloses()
{
    QFETCH(QString, state);
    start();
    // Closing windows in this test must not make the application quit while it is still checking.
    QApplication::setQuitOnLastWindowClosed(false);
    Form1->show();
    QVERIFY(Form1->isEnabled());
    open(u"city"_s);
    // Opening the editor disables the main window until the editor closes, whichever state it is
    // left in.
    QVERIFY(!Form1->isEnabled());
    // The editor is a window of its own: disabling the main window leaves it usable.
    QVERIFY(Form2->isEnabled() && ui(Form2).ListView1->isEnabled());
    if (state == u"adding"_s) {
        ui(Form2).SpeedButton1->click();
    } else if (state == u"renaming"_s) {
        ui(Form2).ListView1->selectRow(0);
        ui(Form2).SpeedButton2->click();
    }
    // Each data row leaves the editor in a different state before the main window's close is
    // tried.
    QVERIFY(state == u"browsing"_s ? browsing() : editing());
    QVERIFY(!Form1->isEnabled());
    // The disabled main window refuses to close; the program goes on.
    QVERIFY(!Form1->close());
    QVERIFY(Form1->isVisible());

    // Closing the editor from any state enables the main window again.
    QVERIFY(Form2->close());
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isEnabled());

    // Shown again, the editor browses whatever state it was closed in.
    open(u"city"_s);
    QVERIFY(browsing());
    QVERIFY(!Form1->isEnabled());
    QVERIFY(Form2->close());

    // Enabled again, the main window's close ends the run with status 0.
    QCOMPARE(exitStatusAfterClosingTheMainWindow(), 0);
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

// An allocation that fails while the list takes a row must not unwind through
// the engine: the statement stops there, the failure reaches the command's
// guard once the engine has returned, and nothing is left half done.
void ReferenceEditorTest::aRowThatFailsOnOurSideIsReportedOnceTheEngineIsDone()
{
    start();
    int rowsTaken = 0;
    // The handler counts rows inserted into the editor's list model and throws on the second. So
    // of the three city rows, the failure comes while the second is being taken.
    const QMetaObject::Connection failing = connect(ui(Form2).ListView1->model(), &QAbstractItemModel::rowsInserted,
                                                    this, [&rowsTaken] {
                                                        if (++rowsTaken == 2)
                                                            throw std::bad_alloc();
                                                    });
    // The action is triggered directly, not through open(), because open() requires the editor to
    // be visible, and here it must not be.
    ui(Form1).N3->trigger(); // the cities: three rows
    // Disconnecting lets the second trigger below load the list without the failing handler.
    disconnect(failing);
    QCOMPARE(rowsTaken, 2); // the third never came
    // The engine finished its statement: none is left open on the connection,
    // as one would be had the failure unwound through the engine.
    QVERIFY(sqlite3_next_stmt(Form1->Db.handle(), nullptr) == nullptr);
    QCOMPARE(m_windows->dialogs.lines(),
             QStringList{u"report|"_s + Dialogs::applicationTitle() + u"|std::bad_alloc."_s});
    // An empty result means both the list and Ids were emptied. A length mismatch would have
    // returned the marker line instead.
    QCOMPARE(entries(), QStringList{});
    // After the failure the editor is not shown, and the main window stays enabled.
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isEnabled());
    QCOMPARE(listedRows(), m_mainRows);

    // The connection goes on as ever.
    m_windows->dialogs.clear();
    // The same action now loads all three rows and shows no dialog.
    ui(Form1).N3->trigger();
    QCOMPARE(entries(), (QStringList{u"10|Москва"_s, u"20|Казань"_s, u"35|Уфа"_s}));
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

QTEST_MAIN(ReferenceEditorTest)
#include "tst_referenceeditor.moc"
