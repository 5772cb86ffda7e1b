// SPDX-License-Identifier: GPL-3.0-or-later
// Two connections on one catalogue: what one learns of the other's changes,
// how a write waits for the other's lock, and the check before a change that
// the other may have overtaken.
#include "core/Database.h"
#include "core/ShownRecordCheck.h"
#include "core/StatementTexts.h"
#include "core/WriteTransaction.h"
#include "support/core/Catalogue.h"

#include <QTest>

#include <future>
#include <thread>

using namespace Qt::StringLiterals;
using tarmelon::Database;
using tarmelon::ShownRecordState;
using tarmelon::WriteTransaction;

namespace {

// Executes the statements with no row callback. Because QVERIFY2 only returns from this helper on
// failure, the calling test records the failure and goes on running.
void run(Database &db, const QByteArray &statements)
{
    const Database::Result result = db.exec(statements, nullptr, nullptr);
    QVERIFY2(result.ok(), qPrintable(result.errorText));
}

// Another program holding the catalogue's exclusive lock from a thread of
// its own, until released or for a given time.
class LockHolder
{
public:
    // The constructor blocks until the thread holds the exclusive lock, so the test acts only once
    // the lock is in place. The thread keeps the lock until release() fulfils m_release or holdFor
    // runs out, whichever comes first.
    LockHolder(const QString &file, std::chrono::milliseconds holdFor)
    {
        std::promise<void> locked;
        std::future<void> isLocked = locked.get_future();
        // The promise is moved into the lambda, which is mutable so that set_value can be called
        // on its own copy.
        m_thread = std::thread([this, file, holdFor, locked = std::move(locked)]() mutable {
            Database db;
            db.open(file);
            db.exec("begin exclusive;", nullptr, nullptr);
            locked.set_value();
            // The thread takes the only future of m_release. wait_for returns early once release()
            // sets the value.
            m_release.get_future().wait_for(holdFor);
            db.exec("commit;", nullptr, nullptr);
        });
        isLocked.wait();
    }
    // Releasing before the join means the destructor does not wait out the rest of holdFor.
    ~LockHolder()
    {
        release();
        m_thread.join();
    }
    // The flag keeps set_value to a single call, since a second call on the same promise would
    // throw.
    void release()
    {
        if (!m_released) {
            m_released = true;
            m_release.set_value();
        }
    }

private:
    // Declared before m_thread, so it exists before the thread that reads it starts.
    std::promise<void> m_release;
    bool m_released = false;
    std::thread m_thread;
};

// The texts the list shows for record 1. The tests store them in the file and compare the stored
// record against them.
const tarmelon::statements::RecordTexts shownTexts{u"Общество армян"_s, u"Общество"_s,    u"Петров П. П."_s,
                                                   u"Москва"_s,         u"ул. Мира, 1"_s, u"Армяне"_s};

} // namespace

class TwoConnectionsTest : public QObject
{
    Q_OBJECT

private slots:
    void dataVersionMovesOnlyForAnothersCommit_data();
    void dataVersionMovesOnlyForAnothersCommit();
    void dataVersionWithoutAConnection();
    void aWriteWaitsForAnothersLock_data();
    void aWriteWaitsForAnothersLock();
    void aTransactionTakesBackWhatItWroteUnlessCommitted();
    void aShownRecordIsComparedAsTheListShowsIt_data();
    void aShownRecordIsComparedAsTheListShowsIt();
    void theCheckAndTheWriteCannotBeOvertaken();
    void readOnlyIsKnown();
};

void TwoConnectionsTest::dataVersionMovesOnlyForAnothersCommit_data()
{
    QTest::addColumn<QByteArray>("ours");
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<bool>("moves");
    QTest::newRow("nothing") << QByteArray() << QByteArray() << false;
    QTest::newRow("another's insert") << QByteArray() << QByteArray("insert into org(name) values('x');") << true;
    QTest::newRow("another's read") << QByteArray() << QByteArray("select * from org;") << false;
    QTest::newRow("another's rollback") << QByteArray()
                                        << QByteArray("begin; insert into org(name) values('x'); rollback;") << false;
    QTest::newRow("our own insert") << QByteArray("insert into org(name) values('x');") << QByteArray() << false;
    QTest::newRow("another's table") << QByteArray() << QByteArray("create table t(a);") << true;
}

// Both connections open the same file. The version is read before any change, so only changes made
// after that point can move it.
void TwoConnectionsTest::dataVersionMovesOnlyForAnothersCommit()
{
    QFETCH(QByteArray, ours);
    QFETCH(QByteArray, theirs);
    QFETCH(bool, moves);
    WorkingFolder folder;
    Database db;
    QVERIFY(db.open(folder.filePath(u"c.db"_s)).ok());
    run(db, tarmelon::statements::createOrgTable());
    Database other;
    QVERIFY(other.open(folder.filePath(u"c.db"_s)).ok());

    const std::optional<qint64> before = db.dataVersion();
    QVERIFY(before.has_value());
    if (!ours.isEmpty())
        run(db, ours);
    if (!theirs.isEmpty())
        run(other, theirs);
    const std::optional<qint64> after = db.dataVersion();
    QVERIFY(after.has_value());
    // Compares only whether the value changed, never by how much.
    QCOMPARE(*after != *before, moves);
    // Looked at again with nothing new, it stays.
    QCOMPARE(db.dataVersion(), after);
}

// A Database that was never opened reports no version and counts as read-only.
void TwoConnectionsTest::dataVersionWithoutAConnection()
{
    Database never;
    QCOMPARE(never.dataVersion(), std::nullopt);
    QVERIFY(never.isReadOnly());
}

void TwoConnectionsTest::aWriteWaitsForAnothersLock_data()
{
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<bool>("begins");
    QTest::newRow("released within the wait") << 300 << true;
    // This hold lasts 3000 ms past WriteTransaction::lockWait, so the begin has to give up while
    // the lock is still held.
    QTest::newRow("held past the wait") << int(WriteTransaction::lockWait.count()) + 3000 << false;
}

void TwoConnectionsTest::aWriteWaitsForAnothersLock()
{
    QFETCH(int, heldMs);
    QFETCH(bool, begins);
    WorkingFolder folder;
    const QString file = folder.filePath(u"c.db"_s);
    Database db;
    QVERIFY(db.open(file).ok());
    run(db, tarmelon::statements::createOrgTable());
    {
        LockHolder holder(file, std::chrono::milliseconds(heldMs));
        WriteTransaction transaction(db);
        QCOMPARE(transaction.isOpen(), begins);
        if (!begins)
            QCOMPARE(transaction.errorText(),
                     u"Каталог занят другой программой дольше 5 секунд; ничего не записано. Попробуйте ещё раз."_s);
    }
    // Outside a transaction the connection waits as before, not at all: a
    // read under a lock released a moment later still fails.
    LockHolder holder(file, std::chrono::milliseconds(300));
    const Database::Result read = db.exec(tarmelon::statements::selectAll(), nullptr, nullptr);
    QCOMPARE(read.errorText, u"database is locked"_s);
}

void TwoConnectionsTest::aTransactionTakesBackWhatItWroteUnlessCommitted()
{
    WorkingFolder folder;
    Database db;
    QVERIFY(db.open(folder.filePath(u"c.db"_s)).ok());
    run(db, tarmelon::statements::createOrgTable());
    // A second connection on the file, used to read what was actually committed.
    CatalogueFile file(folder.filePath(u"c.db"_s));
    {
        // Leaving the scope without commit must take back the insert.
        WriteTransaction dropped(db);
        QVERIFY(dropped.isOpen());
        run(db, "insert into org(name) values('dropped');");
    }
    {
        WriteTransaction rolledBack(db);
        run(db, "insert into org(name) values('rolled back');");
        rolledBack.rollback();
        QVERIFY(!rolledBack.isOpen());
        // After a rollback the transaction is closed, and commit reports failure instead of
        // committing.
        QVERIFY(!rolledBack.commit());
    }
    {
        WriteTransaction kept(db);
        run(db, "insert into org(name) values('kept');");
        QVERIFY(kept.commit());
        QVERIFY(!kept.isOpen());
    }
    // Only the committed row remains. Both the dropped and the rolled-back inserts are gone.
    QCOMPARE(file.rows("select name from org;"), (std::vector<QStringList>{{u"kept"_s}}));
    // A transaction begun inside another is refused with the engine's text.
    WriteTransaction outer(db);
    WriteTransaction inner(db);
    QVERIFY(!inner.isOpen());
    QCOMPARE(inner.errorText(), u"cannot start a transaction within a transaction"_s);
}

void TwoConnectionsTest::aShownRecordIsComparedAsTheListShowsIt_data()
{
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<int>("state");
    QTest::newRow("untouched") << QByteArray() << int(ShownRecordState::AsShown);
    QTest::newRow("name changed") << QByteArray("update org set name='Другое' where id=1;")
                                  << int(ShownRecordState::ChangedElsewhere);
    QTest::newRow("nationality changed") << QByteArray("update org set etn='Армяне ' where id=1;")
                                         << int(ShownRecordState::ChangedElsewhere);
    // Writing the same text again still counts as unchanged, because the check compares content
    // rather than whether a write happened.
    QTest::newRow("written again the same")
        << QByteArray("update org set name='Общество армян' where id=1;") << int(ShownRecordState::AsShown);
    QTest::newRow("deleted") << QByteArray("delete from org where id=1;") << int(ShownRecordState::DeletedElsewhere);
    QTest::newRow("another record changed")
        << QByteArray("update org set name='Другое' where id=2;") << int(ShownRecordState::AsShown);
    // The list shows NULL, malformed UTF-8 and what follows a NUL as nothing.
    QTest::newRow("empty shown, NULL held")
        << QByteArray("update org set address=NULL where id=1;") << int(ShownRecordState::ChangedElsewhere);
    // The stored bytes contain a NUL. Only the part before it is compared with the shown address,
    // so the record still counts as shown.
    QTest::newRow("shown text, NUL and more held")
        << QByteArray("update org set address=CAST(X'D183D0BB2E20D09CD0B8D180D0B02C2031004142' AS TEXT) where id=1;")
        << int(ShownRecordState::AsShown);
    // Malformed bytes are shown as empty, which differs from the non-empty shown address.
    QTest::newRow("shown text, malformed UTF-8 held")
        << QByteArray("update org set address=CAST(X'C0AF' AS TEXT) where id=1;")
        << int(ShownRecordState::ChangedElsewhere);
    // A number stored where text was shown counts as a change.
    QTest::newRow("text held as a number")
        << QByteArray("update org set director=5 where id=1;") << int(ShownRecordState::ChangedElsewhere);
}

// The file is filled and changed through its own connection before db opens. Record 1 is the one
// shown, and record 2 lets a change elsewhere be tested.
void TwoConnectionsTest::aShownRecordIsComparedAsTheListShowsIt()
{
    QFETCH(QByteArray, change);
    QFETCH(int, state);
    WorkingFolder folder;
    CatalogueFile file(folder.filePath(u"c.db"_s));
    file.createOrgTable();
    file.insert(
        {shownTexts.name, shownTexts.type, shownTexts.director, shownTexts.city, shownTexts.address, shownTexts.etn});
    file.insert({u"Второе"_s});
    if (!change.isEmpty())
        file.exec(change);
    Database db;
    QVERIFY(db.open(folder.filePath(u"c.db"_s)).ok());
    const tarmelon::ShownRecordCheck check = tarmelon::checkShownRecord(db, 1, shownTexts);
    QCOMPARE(int(check.state), state);
    // In every row the check itself succeeds, so only the state varies.
    QVERIFY(check.errorText.isEmpty());
}

void TwoConnectionsTest::theCheckAndTheWriteCannotBeOvertaken()
{
    WorkingFolder folder;
    const QString path = folder.filePath(u"c.db"_s);
    CatalogueFile file(path);
    file.createOrgTable();
    file.insert(
        {shownTexts.name, shownTexts.type, shownTexts.director, shownTexts.city, shownTexts.address, shownTexts.etn});
    Database db;
    QVERIFY(db.open(path).ok());
    Database other;
    QVERIFY(other.open(path).ok());

    WriteTransaction transaction(db);
    QVERIFY(transaction.isOpen());
    // The check runs inside the open write transaction, so nothing can change the record between
    // the check and the write below.
    QCOMPARE(tarmelon::checkShownRecord(db, 1, shownTexts).state, ShownRecordState::AsShown);
    // Another program's change now waits for the lock, and finds it held.
    QCOMPARE(other.exec("update org set name='Другое' where id=1;", nullptr, nullptr).errorText,
             u"database is locked"_s);
    // The update goes through the same connection, inside the transaction that holds the lock.
    run(db, "update org set name='Новое' where id=1;");
    QVERIFY(transaction.commit());
    QCOMPARE(file.rows("select name from org;"), (std::vector<QStringList>{{u"Новое"_s}}));

    // Without a catalogue to read, the check says so.
    Database empty;
    // Opening a new file succeeds but leaves it without the org table, so the check fails with the
    // engine's error text.
    QVERIFY(empty.open(folder.filePath(u"empty.db"_s)).ok());
    const tarmelon::ShownRecordCheck unknown = tarmelon::checkShownRecord(empty, 1, shownTexts);
    QCOMPARE(unknown.state, ShownRecordState::Unknown);
    QCOMPARE(unknown.errorText, u"no such table: org"_s);
}

void TwoConnectionsTest::readOnlyIsKnown()
{
    WorkingFolder folder;
    const QString path = folder.filePath(u"c.db"_s);
    CatalogueFile(path).createOrgTable();
    Database db;
    QVERIFY(db.open(path).ok());
    QVERIFY(!db.isReadOnly());
    // The name is reported as the absolute path, even though a path built by the folder was passed
    // in.
    QCOMPARE(db.fileName(), QFileInfo(path).absoluteFilePath());
    // The same Database object is opened again, this time read-only, on the same file.
    QVERIFY(db.open(path, Database::OpenMode::ReadOnly).ok());
    QVERIFY(db.isReadOnly());
    QCOMPARE(db.exec("insert into org(name) values('x');", nullptr, nullptr).errorText,
             u"attempt to write a readonly database"_s);
    // A file that is missing is not made unless asked.
    QCOMPARE(db.open(folder.filePath(u"missing.db"_s), Database::OpenMode::ExistingOnly).errorText,
             u"unable to open database file"_s);
    // The failed open must not leave an empty file behind.
    QVERIFY(!QFile::exists(folder.filePath(u"missing.db"_s)));
}

// QTEST_GUILESS_MAIN supplies a QCoreApplication.
QTEST_GUILESS_MAIN(TwoConnectionsTest)
#include "tst_twoconnections.moc"
