// SPDX-License-Identifier: GPL-3.0-or-later
// One compiled statement: what compiling reports, values in and out byte for
// byte, and that no statement outlives its object.
#include "core/Database.h"
#include "core/Statement.h"

#include <QTest>

#include <sqlite3.h>

#include <optional>
#include <string_view>

using namespace Qt::StringLiterals;
using tarmelon::Database;
using tarmelon::Statement;

namespace {

// The statements the connection still holds compiled; each one left over
// would keep the file busy until the connection closes.
int openStatements(sqlite3 *db)
{
    // Counts the statements the connection holds compiled by walking sqlite3_next_stmt from the
    // start.
    int count = 0;
    for (sqlite3_stmt *statement = sqlite3_next_stmt(db, nullptr); statement != nullptr;
         statement = sqlite3_next_stmt(db, statement))
        ++count;
    return count;
}

std::string_view viewOf(const QByteArray &bytes)
{
    // The size is passed explicitly, so bytes after a NUL stay in the view.
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QByteArray bytesOf(std::string_view view)
{
    // Copies by length, so a NUL or 0xFF inside the value survives.
    return QByteArray(view.data(), static_cast<qsizetype>(view.size()));
}

} // namespace

class StatementTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void compiling_data();
    void compiling();
    void valuesComeBackWhole_data();
    void valuesComeBackWhole();
    void resetRunsAgainWithTheBoundValues();
    void columnsOfARow();
    void ownershipFollowsMoves();

private:
    // Held in an optional so that init can build a fresh connection before every test.
    std::optional<Database> m_connection;
    Database &db() { return *m_connection; }
};

void StatementTest::init()
{
    // emplace destroys the previous connection first, so each test starts from an empty in-memory
    // database.
    m_connection.emplace();
    QVERIFY(db().open(u":memory:"_s).ok());
}

void StatementTest::compiling_data()
{
    QTest::addColumn<QByteArray>("text");
    // Each row gives the text, how many of its bytes to compile (-1 means all), the expected
    // prepare code, whether nothing compiled, and the uncompiled rest.
    QTest::addColumn<int>("length"); // of the text given; -1: all of it
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("one statement") << QByteArray("select 1;") << -1 << SQLITE_OK << false << QByteArray();
    QTest::newRow("two statements") << QByteArray("select 1; select 2;") << -1 << SQLITE_OK << false
                                    << QByteArray(" select 2;");
    // Only the 8 bytes "select 1" may be compiled. Reading on to the "x" would compile a different
    // text.
    QTest::newRow("no terminating NUL") << QByteArray("select 1x; select 2;") << 8 << SQLITE_OK << false
                                        << QByteArray();
    // Empty text compiles to nothing, with SQLITE_OK.
    QTest::newRow("empty text") << QByteArray() << -1 << SQLITE_OK << true << QByteArray();
    QTest::newRow("comment only") << QByteArray("  -- nothing") << -1 << SQLITE_OK << true << QByteArray();
    // A compile error leaves the statement empty as well.
    QTest::newRow("syntax error") << QByteArray("select from;") << -1 << SQLITE_ERROR << true << QByteArray();
    QTest::newRow("no such table") << QByteArray("select * from nowhere;") << -1 << SQLITE_ERROR << true
                                   << QByteArray();
}

void StatementTest::compiling()
{
    QFETCH(QByteArray, text);
    QFETCH(int, length);
    QFETCH(int, code);
    QFETCH(bool, empty);
    QFETCH(QByteArray, tail);
    {
        // Empty text is passed as a default view with no data pointer, not as a view into the
        // array.
        const std::string_view given = length < 0 ? viewOf(text) : viewOf(text).substr(0, std::size_t(length));
        Statement statement(db(), text.isEmpty() ? std::string_view() : given);
        QCOMPARE(statement.prepareCode(), code);
        QCOMPARE(statement.isEmpty(), empty);
        QCOMPARE(bytesOf(statement.tail()), tail);
        // A compiled statement holds exactly one open statement; an empty one holds none.
        QCOMPARE(openStatements(db().handle()), empty ? 0 : 1);
        // Nothing to run is misuse, never a row or a silent end.
        QCOMPARE(statement.step(), empty ? SQLITE_MISUSE : SQLITE_ROW);
    }
    // Once the Statement is out of scope, nothing is left compiled.
    QCOMPARE(openStatements(db().handle()), 0);
}

void StatementTest::valuesComeBackWhole_data()
{
    // No value means bind NULL.
    QTest::addColumn<std::optional<QByteArray>>("value"); // none: NULL
    QTest::addColumn<int>("storageClass");
    QTest::newRow("ascii") << std::optional(QByteArray("Moscow")) << SQLITE_TEXT;
    QTest::newRow("cyrillic") << std::optional(u"Общество «Ёлка»"_s.toUtf8()) << SQLITE_TEXT;
    QTest::newRow("NUL inside") << std::optional(QByteArray("a\0b\0", 4)) << SQLITE_TEXT;
    QTest::newRow("malformed UTF-8") << std::optional(QByteArray("\xC0\xAF\xFF")) << SQLITE_TEXT;
    QTest::newRow("empty, from a view without bytes") << std::optional(QByteArray()) << SQLITE_TEXT;
    QTest::newRow("NULL") << std::optional<QByteArray>() << SQLITE_NULL;
}

void StatementTest::valuesComeBackWhole()
{
    QFETCH(std::optional<QByteArray>, value);
    QFETCH(int, storageClass);
    // The second column measures the value as a blob, so it counts bytes past an embedded NUL.
    Statement statement(db().handle(), "select ?1, length(cast(?1 as blob));");
    QCOMPARE(statement.prepareCode(), SQLITE_OK);
    if (!value)
        QCOMPARE(statement.bindNull(1), SQLITE_OK);
    else if (value->isEmpty())
        QCOMPARE(statement.bindText(1, std::string_view()), SQLITE_OK);
    else
        QCOMPARE(statement.bindText(1, viewOf(*value)), SQLITE_OK);
    QCOMPARE(statement.step(), SQLITE_ROW);
    QCOMPARE(statement.columnType(0), storageClass);
    QCOMPARE(bytesOf(statement.columnText(0)), value.value_or(QByteArray()));
    // The engine holds every byte, not a copy cut at a NUL.
    QCOMPARE(statement.columnInt64(1), value ? value->size() : 0);
    // length of NULL is NULL, not 0.
    QCOMPARE(statement.columnType(1), value ? SQLITE_INTEGER : SQLITE_NULL);
    QCOMPARE(statement.step(), SQLITE_DONE);
}

void StatementTest::resetRunsAgainWithTheBoundValues()
{
    QVERIFY(db().exec("create table t(v);", nullptr, nullptr).ok());
    Statement insert(db(), "insert into t values(?1);");
    // Binding a literal works through its view.
    QCOMPARE(insert.bindText(1, "first"), SQLITE_OK);
    // A parameter the text does not have is refused.
    QCOMPARE(insert.bindText(2, "none"), SQLITE_RANGE);
    QCOMPARE(insert.step(), SQLITE_DONE);
    // reset keeps the binding, so the next step inserts "first" again.
    QCOMPARE(insert.reset(), SQLITE_OK);
    QCOMPARE(insert.step(), SQLITE_DONE);
    QCOMPARE(insert.reset(), SQLITE_OK);
    QCOMPARE(insert.bindText(1, "second"), SQLITE_OK);
    QCOMPARE(insert.step(), SQLITE_DONE);

    Statement select(db(), "select v from t order by rowid;");
    QByteArrayList values;
    while (select.step() == SQLITE_ROW)
        values.append(bytesOf(select.columnText(0)));
    // Two "first" rows show the binding outlived the reset; then "second" replaces it.
    QCOMPARE(values, (QByteArrayList{"first", "first", "second"}));
    QCOMPARE(select.reset(), SQLITE_OK);
    // After reset the select starts over from its first row.
    QCOMPARE(select.step(), SQLITE_ROW);
    QCOMPARE(bytesOf(select.columnText(0)), QByteArray("first"));
}

void StatementTest::columnsOfARow()
{
    Statement statement(db(), "select 42, 'x', null, x'00ff', 1.5;");
    // The column count is known before the first step.
    QCOMPARE(statement.columnCount(), 5);
    QCOMPARE(statement.step(), SQLITE_ROW);
    const int classes[] = {SQLITE_INTEGER, SQLITE_TEXT, SQLITE_NULL, SQLITE_BLOB, SQLITE_FLOAT};
    for (int column = 0; column < 5; ++column)
        QCOMPARE(statement.columnType(column), classes[column]);
    QCOMPARE(statement.columnInt64(0), 42LL);
    QCOMPARE(bytesOf(statement.columnText(0)), QByteArray("42"));
    // A blob comes back byte for byte, NUL included.
    QCOMPARE(bytesOf(statement.columnText(3)), QByteArray("\0\xFF", 2));
    QCOMPARE(bytesOf(statement.columnText(4)), QByteArray("1.5"));
    // A NULL column gives an empty view.
    QCOMPARE(statement.columnText(2).size(), std::size_t{0});
}

void StatementTest::ownershipFollowsMoves()
{
    {
        // A move hands over the one compiled statement; the source is left empty and refuses to
        // step.
        Statement first(db(), "select 1;");
        Statement moved(std::move(first));
        QVERIFY(first.isEmpty()); // what a move leaves behind is the point here
        QCOMPARE(first.step(), SQLITE_MISUSE);
        QCOMPARE(openStatements(db().handle()), 1);

        Statement other(db(), "select 2;");
        QCOMPARE(openStatements(db().handle()), 2);
        // The statement the target held goes at once.
        other = std::move(moved);
        QCOMPARE(openStatements(db().handle()), 1);
        QCOMPARE(other.step(), SQLITE_ROW);
        QCOMPARE(other.columnInt64(0), 1LL);
    }
    // Every Statement is gone, and none of their statements are left behind.
    QCOMPARE(openStatements(db().handle()), 0);
}

// The tests need no application object, so none is made.
QTEST_APPLESS_MAIN(StatementTest)
#include "tst_statement.moc"
