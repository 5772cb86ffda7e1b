// The connection: opening, running texts of statements, failures, literals.
#include "core/Database.h"
#include "core/SqlLiteral.h"
#include "core/StatementTexts.h"
#include "support/core/Catalogue.h"

#include <QTest>

using namespace Qt::StringLiterals;
using tarmelon::Database;

namespace {

struct Rows
{
    std::vector<QStringList> rows;

    static int collect(void *self, int columnCount, char **values, char **)
    {
        QStringList row;
        for (int i = 0; i < columnCount; ++i)
            row.append(values[i] ? QString::fromUtf8(values[i]) : u"<NULL>"_s);
        static_cast<Rows *>(self)->rows.push_back(row);
        return 0;
    }
};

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
};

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
    const Database::Result opened = db.open(folder.filePath(u"no such folder/database.db"_s));
    QVERIFY(!opened.ok());
    QCOMPARE(opened.errorText, u"unable to open database file"_s);

    // The connection left behind refuses everything and the engine gives no text:
    // ours stands in, and nothing is read that the engine did not set.
    Rows rows;
    const Database::Result refused = db.exec("select 1;", &Rows::collect, &rows);
    QVERIFY(!refused.ok());
    QVERIFY(!refused.errorText.isEmpty());
    QVERIFY(rows.rows.empty());
}

void DatabaseTest::openAgainClosesTheFirstConnection_data()
{
    QTest::addColumn<QString>("first");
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
    QVERIFY(db.open(u"second.db"_s).ok());
    QVERIFY(db.exec("create table u(v); insert into u values('second');", nullptr, nullptr).ok());
    Rows rows;
    QVERIFY(db.exec("select v from u;", &Rows::collect, &rows).ok());
    QCOMPARE(rows.rows, (std::vector<QStringList>{{u"second"_s}}));

    if (firstOpened) {
        // Had the first connection lived on, its lock would refuse this at once.
        Database other;
        QVERIFY(other.open(first).ok());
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
    QVERIFY(db.exec(QByteArray(), &Rows::collect, &rows).ok());
    QVERIFY(rows.rows.empty());
}

void DatabaseTest::secondStatementFailingKeepsTheFirst()
{
    WorkingFolder folder;
    Database db;
    QVERIFY(db.open(u"database.db"_s).ok());
    QVERIFY(db.exec(orgTable, nullptr, nullptr).ok());
    const Database::Result result =
        db.exec("insert into org(name) values('first'); insert into nowhere values(1); "
                "insert into org(name) values('third');",
                nullptr, nullptr);
    QCOMPARE(result.errorText, u"no such table: nowhere"_s);
    Rows rows;
    QVERIFY(db.exec("select name from org;", &Rows::collect, &rows).ok());
    QCOMPARE(rows.rows, (std::vector<QStringList>{{u"first"_s}}));
}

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
    const QByteArray literal = tarmelon::sqlLiteral(value);
    QVERIFY(db.exec("insert into org(name,type) values(" + literal + "," + literal + ");", nullptr, nullptr).ok());
    Rows rows;
    QVERIFY(db.exec("select name, type from org where name=" + literal + ";", &Rows::collect, &rows).ok());
    QCOMPARE(rows.rows, (std::vector<QStringList>{{value, value}}));
    // Nothing else ran: the table is whole and holds exactly one row.
    rows.rows.clear();
    QVERIFY(db.exec("select count(*) from org;", &Rows::collect, &rows).ok());
    QCOMPARE(rows.rows, (std::vector<QStringList>{{u"1"_s}}));
}

QTEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
