// SPDX-License-Identifier: GPL-3.0-or-later
// The connection: opening, running texts of statements, failures, literals.
#include "core/Database.h"
#include "core/SqlLiteral.h"
#include "core/Statement.h"
#include "core/StatementTexts.h"
#include "support/core/Catalogue.h"

#include <QTest>

#include <sqlite3.h>

#include <functional>
#include <new>
#include <stdexcept>

using namespace Qt::StringLiterals;
using tarmelon::Database;

namespace {

// Gathers each row that an exec callback receives as a list of texts, so a test can compare whole
// results with one QCOMPARE. The engine's own sqlite3_exec fills it the same way, which lets
// execAnswersAsTheEnginesOwn compare the two.
struct Rows
{
    std::vector<QStringList> rows;

    // Has the sqlite3_exec callback signature; the column-name array is ignored. Returning 0 tells
    // the engine to go on with the next row.
    static int collect(void *self, int columnCount, char **values, char **)
    {
        QStringList row;
        for (int i = 0; i < columnCount; ++i)
            row.append(values[i] ? QString::fromUtf8(values[i]) : u"<NULL>"_s);
        static_cast<Rows *>(self)->rows.push_back(row);
        return 0;
    }
};

// Rows of the first column, with a failure injected at one row: an exception
// thrown from the row's work, or a plain request to stop.
struct FailingRows
{
    // With the default row of -1 nothing ever fails, because calls starts at 0 and only grows, so
    // it never equals -1.
    explicit FailingRows(Database &connection, int row = -1, const QByteArray &kind = {})
        : db(&connection)
        , failAt(row)
        , failure(kind)
    {
    }

    Database *db;
    int failAt; // the row, counted from 0; -1: none
    QByteArray failure;
    int calls = 0;
    QByteArrayList values;

    // The row's work runs through the connection's runRow. failingRowStopsTheText expects an
    // exception thrown inside that work to come out of exec to its caller, and a plain nonzero
    // return to stop the text.
    static int collect(void *self, int, char **values, char **)
    {
        auto *rows = static_cast<FailingRows *>(self);
        return rows->db->runRow([rows, values] {
            // calls counts every row the engine hands over, the failing one included. With failAt
            // 2, calls ends at 3, which the test checks as failAt + 1.
            if (rows->calls++ == rows->failAt) {
                if (rows->failure == "bad_alloc")
                    throw std::bad_alloc();
                if (rows->failure == "runtime_error")
                    throw std::runtime_error("cell too large");
                // Any other kind, such as "stop", only returns nonzero. sqlite3_exec treats that
                // as a request to abort, and the test expects SQLITE_ABORT back.
                return 1;
            }
            // Only rows before the failing one reach values, so with failAt 2 it holds "a" and
            // "b".
            rows->values.append(values[0]);
            return 0;
        });
    }
};

// What an exec threw, as the caller's guard would tell it.
QByteArray thrownBy(const std::function<void()> &run)
{
    // Gives an empty array when run throws nothing. A runtime_error carries its message, for
    // example "runtime_error: cell too large". Any other exception is reported only as "something
    // else".
    try {
        run();
    } catch (const std::bad_alloc &) {
        return "bad_alloc";
    } catch (const std::runtime_error &failure) {
        return "runtime_error: " + QByteArray(failure.what());
    } catch (...) {
        return "something else";
    }
    return {};
}

// The org table's statement text is built once and shared by every test that needs the program's
// own table.
const QByteArray orgTable = tarmelon::statements::createOrgTable();

} // namespace

class DatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void openCreatesTheFile();
    void openFailsWhereNoFileCanBeMade();
    void openAgainClosesTheFirstConnection_data();
    void openAgainClosesTheFirstConnection();
    void emptyTextRunsNothing();
    void secondStatementFailingKeepsTheFirst();
    void deletedIdsAreNeverReused();
    void hostileValuesRoundTrip_data();
    void hostileValuesRoundTrip();
    void failingRowStopsTheText_data();
    void failingRowStopsTheText();
    void execAnswersAsTheEnginesOwn_data();
    void execAnswersAsTheEnginesOwn();
    void aCallbackReadsItsRowAsTheEngineKeepsIt_data();
    void aCallbackReadsItsRowAsTheEngineKeepsIt();
    void schemaChangesAreNoticed();
};

// The relative name must land inside the working folder, and the second check proves that it did.
void DatabaseTest::openCreatesTheFile()
{
    WorkingFolder folder;
    Database db;
    QVERIFY(db.open(u"database.db"_s).ok());
    QVERIFY(QFile::exists(folder.filePath(u"database.db"_s)));
}

void DatabaseTest::openFailsWhereNoFileCanBeMade()
{
    WorkingFolder folder;
    Database db;
    // "no such folder" is never created, so the engine cannot make the file. The expected text is
    // the engine's message for that failure.
    const Database::Result opened = db.open(folder.filePath(u"no such folder/database.db"_s));
    QVERIFY(!opened.ok());
    QCOMPARE(opened.errorText, u"unable to open database file"_s);

    // The connection left behind refuses everything and the engine gives no text:
    // ours stands in, and nothing is read that the engine did not set.
    Rows rows;
    // The connection left by the failed open must answer with some error text and must never call
    // the callback.
    const Database::Result refused = db.exec("select 1;", &Rows::collect, &rows);
    QVERIFY(!refused.ok());
    QVERIFY(!refused.errorText.isEmpty());
    QVERIFY(rows.rows.empty());
}

void DatabaseTest::openAgainClosesTheFirstConnection_data()
{
    QTest::addColumn<QString>("first");
    // In the first row the first open succeeds and leaves an exclusive transaction open. In the
    // second row the first open fails, so only the reopen and the reads of second.db are checked.
    QTest::newRow("open, amid a transaction") << u"first.db"_s;
    // Only the sanitizer build sees this one: the handle would leak.
    QTest::newRow("left behind by a failed open") << u"no such folder/first.db"_s;
}

void DatabaseTest::openAgainClosesTheFirstConnection()
{
    QFETCH(QString, first);
    WorkingFolder folder;
    Database db;
    const bool firstOpened = db.open(first).ok();
    if (firstOpened)
        QVERIFY(db.exec("create table t(v); begin exclusive; insert into t values(1);", nullptr, nullptr).ok());
    // The same Database is opened again on another file. The test expects the first connection to
    // be closed here, which releases its lock.
    QVERIFY(db.open(u"second.db"_s).ok());
    QVERIFY(db.exec("create table u(v); insert into u values('second');", nullptr, nullptr).ok());
    Rows rows;
    QVERIFY(db.exec("select v from u;", &Rows::collect, &rows).ok());
    QCOMPARE(rows.rows, (std::vector<QStringList>{{u"second"_s}}));

    if (firstOpened) {
        // Had the first connection lived on, its lock would refuse this at once.
        Database other;
        QVERIFY(other.open(first).ok());
        // An empty errorText shows the write got the file at once. Finding only 2 in the select
        // shows the uncommitted 1 was dropped with the first connection.
        const Database::Result written = other.exec("insert into t values(2);", nullptr, nullptr);
        QCOMPARE(written.errorText, QString());
        rows.rows.clear();
        QVERIFY(other.exec("select v from t;", &Rows::collect, &rows).ok());
        QCOMPARE(rows.rows, (std::vector<QStringList>{{u"2"_s}}));
    }
}

void DatabaseTest::emptyTextRunsNothing()
{
    WorkingFolder folder;
    Database db;
    QVERIFY(db.open(u"database.db"_s).ok());
    Rows rows;
    // A null array is an empty text. It succeeds and calls the callback for no row.
    QVERIFY(db.exec(QByteArray(), &Rows::collect, &rows).ok());
    QVERIFY(rows.rows.empty());
}

void DatabaseTest::secondStatementFailingKeepsTheFirst()
{
    WorkingFolder folder;
    Database db;
    QVERIFY(db.open(u"database.db"_s).ok());
    QVERIFY(db.exec(orgTable, nullptr, nullptr).ok());
    // The second statement names a table that does not exist. The first insert has already run in
    // autocommit mode and stays, and the third never runs, so org holds only 'first'.
    const Database::Result result = db.exec("insert into org(name) values('first'); insert into nowhere values(1); "
                                            "insert into org(name) values('third');",
                                            nullptr, nullptr);
    QCOMPARE(result.errorText, u"no such table: nowhere"_s);
    Rows rows;
    QVERIFY(db.exec("select name from org;", &Rows::collect, &rows).ok());
    QCOMPARE(rows.rows, (std::vector<QStringList>{{u"first"_s}}));
}

// With ids 1 and 2 present, deleting 2 and inserting again must give 3. A table keyed by a plain
// rowid would take the highest id plus one and give 2 again, so this checks how createOrgTable
// defines id.
void DatabaseTest::deletedIdsAreNeverReused()
{
    WorkingFolder folder;
    Database db;
    QVERIFY(db.open(u"database.db"_s).ok());
    QVERIFY(db.exec(orgTable, nullptr, nullptr).ok());
    QVERIFY(db.exec("insert into org(name) values('a'); insert into org(name) values('b');", nullptr, nullptr).ok());
    QVERIFY(db.exec("delete from org where id=2", nullptr, nullptr).ok());
    QVERIFY(db.exec("insert into org(name) values('c');", nullptr, nullptr).ok());
    Rows rows;
    QVERIFY(db.exec("select id from org where name='c';", &Rows::collect, &rows).ok());
    QCOMPARE(rows.rows, (std::vector<QStringList>{{u"3"_s}}));
}

void DatabaseTest::hostileValuesRoundTrip_data()
{
    // Each value is meant to break quoting done by hand: quotes, a statement smuggled in,
    // backslashes, LIKE wildcards, non-Latin letters, characters Windows-1251 lacks, and a text of
    // 10 000 characters.
    QTest::addColumn<QString>("value");
    QTest::newRow("single quote") << u"O'Brien"_s;
    QTest::newRow("quotes only") << u"'''"_s;
    QTest::newRow("injection") << u"'); drop table org; --"_s;
    QTest::newRow("backslash") << u"C:\\temp\\"_s;
    QTest::newRow("like wildcards") << u"100% _x_"_s;
    QTest::newRow("cyrillic") << u"Общество «Ёлка»"_s;
    QTest::newRow("outside windows-1251") << u"Հայ ქართ 🙂"_s;
    QTest::newRow("double quote and semicolon") << u"\"; select 1; \""_s;
    QTest::newRow("10 000 characters") << QString(10000, u'ж');
}

void DatabaseTest::hostileValuesRoundTrip()
{
    QFETCH(QString, value);
    WorkingFolder folder;
    Database db;
    QVERIFY(db.open(u"database.db"_s).ok());
    QVERIFY(db.exec(orgTable, nullptr, nullptr).ok());
    // The same literal must work both as an inserted value and in a comparison with =. The round
    // trip must give back the value exactly, in both columns.
    const QByteArray literal = tarmelon::sqlLiteral(value);
    QVERIFY(db.exec("insert into org(name,type) values(" + literal + "," + literal + ");", nullptr, nullptr).ok());
    Rows rows;
    QVERIFY(db.exec("select name, type from org where name=" + literal + ";", &Rows::collect, &rows).ok());
    QCOMPARE(rows.rows, (std::vector<QStringList>{{value, value}}));
    // Nothing else ran: the table is whole and holds exactly one row.
    rows.rows.clear();
    // A count of 1 proves the literal ran nothing of its own. For example, "'); drop table org;
    // --" neither dropped org nor added a row.
    QVERIFY(db.exec("select count(*) from org;", &Rows::collect, &rows).ok());
    QCOMPARE(rows.rows, (std::vector<QStringList>{{u"1"_s}}));
}

void DatabaseTest::failingRowStopsTheText_data()
{
    // Each row gives the row index that fails, the kind of failure, and what thrownBy must report;
    // an empty report means nothing was thrown.
    QTest::addColumn<int>("failAt");
    QTest::addColumn<QByteArray>("failure");
    QTest::addColumn<QByteArray>("thrown");
    QTest::newRow("allocation failure, first row") << 0 << QByteArray("bad_alloc") << QByteArray("bad_alloc");
    QTest::newRow("allocation failure, third row") << 2 << QByteArray("bad_alloc") << QByteArray("bad_alloc");
    QTest::newRow("other failure, last row")
        << 4 << QByteArray("runtime_error") << QByteArray("runtime_error: cell too large");
    // A callback may still stop the engine without failing: the engine's own
    // result comes back, nothing is thrown.
    QTest::newRow("stop without failure") << 2 << QByteArray("stop") << QByteArray();
}

void DatabaseTest::failingRowStopsTheText()
{
    QFETCH(int, failAt);
    QFETCH(QByteArray, failure);
    QFETCH(QByteArray, thrown);
    WorkingFolder folder;
    Database db;
    QVERIFY(db.open(u"database.db"_s).ok());
    // t holds a to e. log is written once before and once after the select, so it shows where the
    // text stopped.
    QVERIFY(db.exec("create table t(v); create table log(v);"
                    "insert into t values('a'),('b'),('c'),('d'),('e');",
                    nullptr, nullptr)
                .ok());

    FailingRows rows(db, failAt, failure);
    Database::Result result;
    // exec runs inside thrownBy so that an exception lands there. When exec throws, result keeps
    // the value it had before.
    const QByteArray failed = thrownBy([&] {
        result = db.exec("insert into log values('before'); select v from t order by v;"
                         " insert into log values('after');",
                         &FailingRows::collect, &rows);
    });
    QCOMPARE(failed, thrown);
    // Only a stop without an exception returns from exec, and then the engine's abort code comes
    // back.
    if (thrown.isEmpty())
        QCOMPARE(result.code, SQLITE_ABORT);
    // The failed row was the last the engine delivered, and the text stopped there.
    QCOMPARE(rows.calls, failAt + 1);
    // The values are exactly the rows before the failing one: failAt 4 gives a, b, c, d.
    QCOMPARE(rows.values, QByteArrayList({"a", "b", "c", "d", "e"}).first(failAt));
    // A nonzero autocommit means the failure left no transaction open on the connection.
    QVERIFY(sqlite3_get_autocommit(db.handle()) != 0);

    // The connection goes on as before, and a failure is thrown only once.
    Rows log;
    QVERIFY(db.exec("select v from log;", &Rows::collect, &log).ok());
    // Only 'before' is in log: it was kept, and the insert after the select never ran.
    QCOMPARE(log.rows, (std::vector<QStringList>{{u"before"_s}}));
    // A fresh FailingRows with no failure runs on the same connection. It must see all five rows
    // and get no exception, so the earlier failure is not thrown a second time.
    FailingRows again(db);
    const QByteArray failedAgain = thrownBy(
        [&] { result = db.exec("select v from t order by v;", &FailingRows::collect, &again); });
    QCOMPARE(failedAgain, QByteArray());
    QVERIFY(result.ok());
    QCOMPARE(again.values, QByteArrayList({"a", "b", "c", "d", "e"}));
}

// The runner steps the statements itself; whatever a text holds, it answers
// as the engine's own exec does: the same rows, result and text.
void DatabaseTest::execAnswersAsTheEnginesOwn_data()
{
    // Each text is run by our runner on ours.db and by sqlite3_exec on engine.db. Because these
    // are separate files, a table created by one run never meets the other.
    QTest::addColumn<QByteArray>("statements");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blanks and a comment") << QByteArray("  \n -- nothing\n  ");
    QTest::newRow("two selects") << QByteArray("select 1, 'a'; select null, 2.5, x'41';");
    QTest::newRow("a statement that fails after one that ran")
        << QByteArray("create table t(v); insert into t values(1); select v from t; select w from t; select 2;");
    QTest::newRow("a missing table") << QByteArray("select * from missing;");
    QTest::newRow("not SQL") << QByteArray("this is no statement");
    QTest::newRow("a constraint") << QByteArray(
        "create table u(v unique); insert into u values(1); insert into u values(1);");
    // The 20 bytes hold "select 1;", a NUL, "select 2;" and the literal's closing NUL.
    // sqlite3_exec reads the C string only up to the first NUL, so ours must stop there too.
    QTest::newRow("a NUL ends the text") << QByteArray("select 1;\0select 2;", 20);
    QTest::newRow("no rows") << QByteArray("create table e(v); select v from e;");
}

void DatabaseTest::execAnswersAsTheEnginesOwn()
{
    QFETCH(QByteArray, statements);
    WorkingFolder folder;
    Database ours;
    QVERIFY(ours.open(u"ours.db"_s).ok());
    Rows oursRows;
    const Database::Result ourResult = ours.exec(statements, &Rows::collect, &oursRows);

    sqlite3 *engine = nullptr;
    QCOMPARE(sqlite3_open(folder.filePath(u"engine.db"_s).toUtf8().constData(), &engine), SQLITE_OK);
    Rows engineRows;
    char *message = nullptr;
    // The engine allocates message only on error, and it must be released with sqlite3_free, which
    // accepts null.
    const int engineCode = sqlite3_exec(engine, statements.constData(), &Rows::collect, &engineRows, &message);
    const QString engineText = message != nullptr ? QString::fromUtf8(message) : QString();
    sqlite3_free(message);
    sqlite3_close(engine);

    // Rows, result code and error text must all match the engine's, including on failure.
    QCOMPARE(oursRows.rows, engineRows.rows);
    QCOMPARE(ourResult.code, engineCode);
    QCOMPARE(ourResult.errorText, engineText);
}

void DatabaseTest::aCallbackReadsItsRowAsTheEngineKeepsIt_data()
{
    // Each row gives a SQL expression, its expected storage class, every byte the engine keeps,
    // and the text the callback's char pointer shows.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("storageClass");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("callbackText"); // what the callback's text holds, up to a NUL
    QTest::newRow("text") << QByteArray("'Уфа'") << SQLITE_TEXT << u"Уфа"_s.toUtf8() << u"Уфа"_s.toUtf8();
    QTest::newRow("empty text") << QByteArray("''") << SQLITE_TEXT << QByteArray("") << QByteArray("");
    QTest::newRow("NULL") << QByteArray("NULL") << SQLITE_NULL << QByteArray() << QByteArray();
    QTest::newRow("a blob") << QByteArray("cast('Уфа' as blob)") << SQLITE_BLOB << u"Уфа"_s.toUtf8()
                            << u"Уфа"_s.toUtf8();
    // The engine keeps all three bytes, but the callback's C string ends at the NUL and shows only
    // "x".
    QTest::newRow("a NUL inside") << QByteArray("'x'||char(0)||'y'") << SQLITE_TEXT << QByteArray("x\0y", 3)
                                  << QByteArray("x");
    // A lone 0xC0 is not valid UTF-8. Both readings must pass it through unchanged.
    QTest::newRow("malformed UTF-8") << QByteArray("cast(x'C0' as text)") << SQLITE_TEXT << QByteArray("\xC0")
                                     << QByteArray("\xC0");
    // An integer keeps its class, and its bytes are the text "42".
    QTest::newRow("an integer") << QByteArray("42") << SQLITE_INTEGER << QByteArray("42") << QByteArray("42");
}

void DatabaseTest::aCallbackReadsItsRowAsTheEngineKeepsIt()
{
    QFETCH(QByteArray, value);
    QFETCH(int, storageClass);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, callbackText);
    WorkingFolder folder;
    Database db;
    QVERIFY(db.open(u"database.db"_s).ok());
    // Records what the callback saw. It points at the connection so the callback can ask it for
    // the current row.
    struct Seen
    {
        Database *db;
        int storageClass = 0;
        QByteArray bytes;        // every byte the engine keeps
        QByteArray callbackText; // what the callback is handed
    } seen{&db, 0, {}, {}};
    const auto look = [](void *self, int, char **values, char **) {
        auto *row = static_cast<Seen *>(self);
        // currentRowValue gives column 1's storage class and all its bytes, which the char**
        // values cannot: a blob, or a text holding a NUL.
        const Database::RowValue value = row->db->currentRowValue(1);
        row->storageClass = value.storageClass;
        row->bytes = QByteArray(value.bytes.data(), static_cast<qsizetype>(value.bytes.size()));
        row->callbackText = values[1] != nullptr ? QByteArray(values[1]) : QByteArray();
        return 0;
    };
    // Names column 1, the one the callback reads through currentRowValue; exec takes it as its
    // last argument.
    const int kept[] = {1};
    QVERIFY(db.exec("select 1, " + value + ";", look, &seen, kept).ok());
    QCOMPARE(seen.storageClass, storageClass);
    QCOMPARE(seen.bytes, bytes);
    QCOMPARE(seen.callbackText, callbackText);
    // Outside a callback there is no row to read.
    QCOMPARE(db.currentRowValue(1).storageClass, 0);
}

// What was learnt of the schema may not hold once another program, or a
// statement of the connection's own, changed it.
void DatabaseTest::schemaChangesAreNoticed()
{
    WorkingFolder folder;
    Database db;
    QVERIFY(db.open(u"database.db"_s).ok());
    QVERIFY(db.exec(orgTable, nullptr, nullptr).ok());
    // Statements that read or change rows must leave the counter where it was.
    quint64 seen = db.schemaChanges();
    QVERIFY(db.exec("select * from org; insert into org(name) values('a'); delete from org;", nullptr, nullptr).ok());
    QCOMPARE(db.schemaChanges(), seen);

    // A schema change made by this connection raises the counter.
    QVERIFY(db.exec("create index by_city on org(city);", nullptr, nullptr).ok());
    QVERIFY(db.schemaChanges() > seen);
    seen = db.schemaChanges();

    // A second connection drops the index. This connection can notice that only when it next runs
    // a statement.
    CatalogueFile(folder.filePath(u"database.db"_s)).exec("drop index by_city;");
    QCOMPARE(db.schemaChanges(), seen); // not yet: nothing of this connection ran
    QVERIFY(db.exec("select * from org;", nullptr, nullptr).ok());
    QVERIFY(db.schemaChanges() > seen);
    seen = db.schemaChanges();
    // Statements of the connection's own count as well as its runner's.
    CatalogueFile(folder.filePath(u"database.db"_s)).exec("create index by_type on org(type);");
    {
        // A statement compiled and stepped through Statement, not through exec, must also bring
        // the change to light.
        tarmelon::Statement statement(db, "select count(*) from org;");
        QCOMPARE(statement.step(), SQLITE_ROW);
    }
    QVERIFY(db.schemaChanges() > seen);
}

QTEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
