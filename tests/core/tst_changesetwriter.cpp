// SPDX-License-Identifier: GPL-3.0-or-later
// The changesets the program writes itself, held byte for byte against the
// engine's session's own for the same rows, and taken by the engine to invert
// and apply.
#include "core/ChangesetWriter.h"
#include "core/Database.h"
#include "core/Statement.h"
#include "support/core/Catalogue.h"

#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using tarmelon::Database;
using tarmelon::Statement;

namespace {

// What the engine's session records of the statements on table t.
QByteArray sessionChangeset(Database &db, const QByteArray &statements)
{
    sqlite3_session *session = nullptr;
    if (sqlite3session_create(db.handle(), "main", &session) != SQLITE_OK
        || sqlite3session_attach(session, "t") != SQLITE_OK) {
        sqlite3session_delete(session);
        return "no session";
    }
    QByteArray bytes = db.exec(statements, nullptr, nullptr).ok() ? QByteArray() : "failed: " + statements;
    int size = 0;
    void *changeset = nullptr;
    if (bytes.isEmpty() && sqlite3session_changeset(session, &size, &changeset) == SQLITE_OK)
        bytes = QByteArray(static_cast<const char *>(changeset), size);
    sqlite3_free(changeset);
    sqlite3session_delete(session);
    return bytes;
}

QByteArray inverted(const std::string_view changeset)
{
    int size = 0;
    void *bytes = nullptr;
    if (sqlite3changeset_invert(int(changeset.size()), const_cast<char *>(changeset.data()), &size, &bytes)
        != SQLITE_OK)
        return "not inverted";
    QByteArray inverse(static_cast<const char *>(bytes), size);
    sqlite3_free(bytes);
    return inverse;
}

int abortOnConflict(void *, int, sqlite3_changeset_iter *)
{
    return SQLITE_CHANGESET_ABORT;
}

// Every row of t, the value with its type and every byte.
QStringList rowsOfT(Database &db)
{
    Statement rows(db, "select typeof(v)||' '||quote(v)||' '||hex(v)||' '||id||' '||w from t order by id;");
    QStringList all;
    while (rows.step() == SQLITE_ROW)
        all.append(QString::fromUtf8(rows.columnText(0)));
    return all;
}

} // namespace

class ChangesetWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void anInsertionIsWrittenAsTheSessionWritesIt_data();
    void anInsertionIsWrittenAsTheSessionWritesIt();
};

void ChangesetWriterTest::anInsertionIsWrittenAsTheSessionWritesIt_data()
{
    QTest::addColumn<QByteArray>("value"); // as SQL
    QTest::addColumn<QString>("type");     // as the engine keeps it
    QTest::newRow("NULL") << QByteArray("null") << u"null"_s;
    QTest::newRow("an integer") << QByteArray("42") << u"integer"_s;
    QTest::newRow("a negative integer") << QByteArray("-1") << u"integer"_s;
    QTest::newRow("the smallest integer") << QByteArray("-9223372036854775807-1") << u"integer"_s;
    QTest::newRow("the largest integer") << QByteArray("9223372036854775807") << u"integer"_s;
    QTest::newRow("a real") << QByteArray("0.1") << u"real"_s;
    QTest::newRow("a negative real") << QByteArray("-1.5e300") << u"real"_s;
    QTest::newRow("a whole real") << QByteArray("2.0") << u"real"_s;
    QTest::newRow("an empty text") << QByteArray("''") << u"text"_s;
    QTest::newRow("a text") << QByteArray("'Татарский центр'") << u"text"_s;
    QTest::newRow("a text with a NUL") << QByteArray("'до'||char(0)||'после'") << u"text"_s;
    QTest::newRow("a text not UTF-8") << QByteArray("cast(x'C0FF41' as text)") << u"text"_s;
    // Its length needs two bytes of varint, and three.
    QTest::newRow("a text of 200 bytes") << QByteArray("replace(hex(zeroblob(100)),'0','x')") << u"text"_s;
    QTest::newRow("a text of 40 000 bytes") << QByteArray("replace(hex(zeroblob(10000)),'0','я')") << u"text"_s;
    QTest::newRow("an empty blob") << QByteArray("x''") << u"blob"_s;
    QTest::newRow("a blob") << QByteArray("x'00FF0A'") << u"blob"_s;
    QTest::newRow("a blob of 300 bytes") << QByteArray("zeroblob(300)") << u"blob"_s;
}

void ChangesetWriterTest::anInsertionIsWrittenAsTheSessionWritesIt()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, type);
    WorkingFolder folder;
    Database db;
    QVERIFY(db.open(folder.filePath(u"c.db"_s)).ok());
    // The key in the middle, with columns of no type, which keep every value as given.
    QVERIFY(db.exec("create table t(v, id integer primary key, w);", nullptr, nullptr).ok());
    const QByteArray session = sessionChangeset(db, "insert into t values(" + value + ", 7, 'после');");
    const QStringList stored = rowsOfT(db);
    QCOMPARE(stored.size(), 1);
    QVERIFY2(stored[0].startsWith(type + u' '), qPrintable(stored[0]));

    Statement row(db, "select * from t;");
    QCOMPARE(row.step(), SQLITE_ROW);
    tarmelon::ChangesetWriter writer("t", {false, true, false});
    writer.addInsertion(row, 0);
    row.reset();
    const std::string_view written = writer.bytes();
    QCOMPARE(QByteArray(written.data(), qsizetype(written.size())).toHex(), session.toHex());

    // Taken back as the engine's session takes back the row's deletion.
    QCOMPARE(inverted(written).toHex(), sessionChangeset(db, "delete from t;").toHex());
    QCOMPARE(rowsOfT(db), QStringList());
    QCOMPARE(sqlite3changeset_apply(db.handle(), int(written.size()), const_cast<char *>(written.data()), nullptr,
                                    abortOnConflict, nullptr),
             SQLITE_OK);
    QCOMPARE(rowsOfT(db), stored);
}

QTEST_GUILESS_MAIN(ChangesetWriterTest)
#include "tst_changesetwriter.moc"
