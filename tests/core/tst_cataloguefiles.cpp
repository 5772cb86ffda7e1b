// SPDX-License-Identifier: GPL-3.0-or-later
// Catalogue files: what a file is before it is opened, whether the open one
// can be written, a new catalogue, and a copy to hand out.
#include "core/CatalogueFileCheck.h"
#include "core/CatalogueWriting.h"
#include "core/Database.h"
#include "core/StatementTexts.h"
#include "support/core/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using tarmelon::CatalogueFileKind;
using tarmelon::Database;

namespace {

using Rows = std::vector<QStringList>;

// A missing or unreadable path gives empty bytes, so a before-and-after comparison still works
// when the file does not exist, as in the missing-file and missing-folder cases.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed open is recorded against the running test, but QVERIFY returns only from this helper,
// so the caller carries on with its next steps.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList filesIn(const QString &folder)
{
    // Hidden and system files are listed too, sorted by name, so a journal or temporary file left
    // beside the catalogue would show up in the comparisons.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Every table's rows, named, ids included; the engine's own tables too.
Rows everyTable(const QString &path)
{
    CatalogueFile file(path);
    Rows all;
    for (const QStringList &table : file.rows("select name from sqlite_schema where type='table' order by name;")) {
        // A marker row naming each table comes before its rows, so rows of two different tables
        // never line up against each other by chance.
        all.push_back({u"table "_s + table[0]});
        // Each table's rows are ordered by their first column, so two files with the same content
        // give equal lists whatever order the rows were written in.
        const Rows rows = file.rows("select * from \"" + table[0].toUtf8() + "\" order by 1;");
        all.insert(all.end(), rows.begin(), rows.end());
    }
    return all;
}

// The reference lists as the delivered catalogue has them, for the tests
// that make one of their own.
void writeDeliveredLike(const QString &path)
{
    CatalogueFile file(path);
    file.createOrgTable();
    file.insert({u"Общество армян"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира, 1"_s, u"Армяне"_s});
    for (const char *table : {"city", "cat", "dias"})
        file.exec("create table " + QByteArray(table)
                  + "(`id` integer primary key autoincrement, `name` varchar(128));");
    // The city ids skip numbers and one city name is NULL, the cat name holds a doubled quote and
    // guillemets, and dias row 2 is inserted and then deleted, so its sequence has counted an id
    // the table no longer holds; a new catalogue must carry all of this over exactly.
    file.exec("insert into city(id,name) values(1,'Москва'),(4,'Сергиев Посад'),(9,NULL);"
              "insert into cat(id,name) values(2,'Общество «Д''Артаньян»');"
              "insert into dias(id,name) values(1,'Армяне'),(2,''); delete from dias where id=2;");
}

// Several megabytes, so that a copy takes several parts.
void writeLargeCatalogue(const QString &path)
{
    CatalogueFile file(path);
    file.createOrgTable();
    // The recursive query counts from 1 to 20000, and SQLite's printf repeats the character 500
    // times, so each row carries a long address and the file grows to several megabytes.
    file.exec("with recursive n(value) as (select 1 union all select value + 1 from n where value < 20000) "
              "insert into org(name, address) select 'Общество ' || value, printf('%.500c', 'д') from n;");
}

// A problem's text with the files named in it: %1, and %2 where there is one.
QString withFiles(QString text, const QString &first, const QString &second = {})
{
    // Paths go in with native separators, as the problem texts show them; with no second file, %2
    // is replaced by nothing.
    return text.replace(u"%1"_s, QDir::toNativeSeparators(first)).replace(u"%2"_s, QDir::toNativeSeparators(second));
}

} // namespace

// Each test with a _data slot runs once for every row that slot adds; the body picks its setup by
// the row's setup or protection string.
class CatalogueFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void aFileIsToldBeforeItIsOpened_data();
    void aFileIsToldBeforeItIsOpened();
    void writingIsToldForTheOpenCatalogue_data();
    void writingIsToldForTheOpenCatalogue();
    void aNewCatalogueHoldsTheDeliveredListsAndNoRecord_data();
    void aNewCatalogueHoldsTheDeliveredListsAndNoRecord();
    void aNewCatalogueIsRefused_data();
    void aNewCatalogueIsRefused();
    void aCopyIsWholeWhileAnotherProgramWrites();
    void aCopyLeavesTheHistoryAndDeletedPagesBehind();
    void aCopyCanBeStoppedOrFail();
};

void CatalogueFilesTest::aFileIsToldBeforeItIsOpened_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("problem"); // %1: the file's path
    QTest::newRow("missing") << u"missing"_s << int(CatalogueFileKind::Missing) << u"Файл «%1» не найден."_s;
    QTest::newRow("a folder") << u"folder"_s << int(CatalogueFileKind::NotAFile)
                              << u"«%1» — папка, а не файл каталога."_s;
    QTest::newRow("no right to read") << u"unreadable"_s << int(CatalogueFileKind::Unreadable)
                                      << u"Файл «%1» не удаётся прочитать: нет права на чтение."_s;
    // Every broken-SQLite case shares one text, whether the bytes are not SQLite at all, are the
    // header alone, or are part of a real file.
    const QString notSqlite = u"Файл «%1» — не каталог: это не база данных SQLite, или она повреждена."_s;
    QTest::newRow("text") << u"text"_s << int(CatalogueFileKind::NotSqlite) << notSqlite;
    QTest::newRow("a short text") << u"short text"_s << int(CatalogueFileKind::NotSqlite) << notSqlite;
    QTest::newRow("an SQLite header and nothing after")
        << u"header only"_s << int(CatalogueFileKind::NotSqlite) << notSqlite;
    QTest::newRow("an SQLite file cut short") << u"cut short"_s << int(CatalogueFileKind::NotSqlite) << notSqlite;
    const QString foreign = u"Файл «%1» — база данных другой программы: в ней нет таблицы организаций. "
                            u"Он не открыт, чтобы не менять чужие данные."_s;
    QTest::newRow("another program's tables") << u"foreign"_s << int(CatalogueFileKind::ForeignSqlite) << foreign;
    QTest::newRow("the reference lists without org")
        << u"lists only"_s << int(CatalogueFileKind::ForeignSqlite) << foreign;
    // A view named org does not count as the organisations table.
    QTest::newRow("a view named org") << u"view org"_s << int(CatalogueFileKind::ForeignSqlite) << foreign;
    // The kinds that may be opened (no bytes, empty SQLite, catalogue) carry no problem text, and
    // the test ties mayOpen to exactly that.
    QTest::newRow("no bytes") << u"empty"_s << int(CatalogueFileKind::Empty) << QString();
    QTest::newRow("an empty SQLite file") << u"empty sqlite"_s << int(CatalogueFileKind::EmptySqlite) << QString();
    QTest::newRow("a catalogue") << u"catalogue"_s << int(CatalogueFileKind::Catalogue) << QString();
    // The org table is found whatever the case of its name.
    QTest::newRow("a catalogue with ORG in capitals") << u"ORG"_s << int(CatalogueFileKind::Catalogue) << QString();
    // Write protection does not stop a catalogue from being opened; whether it can be written is
    // judged separately by catalogueWriteProblem.
    QTest::newRow("a write-protected catalogue") << u"read-only"_s << int(CatalogueFileKind::Catalogue) << QString();
}

void CatalogueFilesTest::aFileIsToldBeforeItIsOpened()
{
    QFETCH(QString, setup);
    QFETCH(int, kind);
    QFETCH(QString, problem);
    WorkingFolder folder;
    const QString path = folder.filePath(u"файл.db"_s);
    const auto sqliteFile = [&](const QByteArray &statements) { CatalogueFile(path).exec(statements); };
    // Each setup leaves one kind of file at the path. "short text" is shorter than the 100-byte
    // SQLite header, "header only" is the 16-byte magic string alone, "empty sqlite" only sets the
    // user version so there is a header but no table, and "cut short" starts as a catalogue.
    if (setup == u"folder")
        QVERIFY(QDir(folder.path()).mkdir(u"файл.db"_s));
    else if (setup == u"text" || setup == u"unreadable")
        writeBytes(path, "Наименование;Тип\nОбщество;Клуб\n"_ba.repeated(20));
    else if (setup == u"short text")
        writeBytes(path, "SQLite");
    else if (setup == u"header only")
        writeBytes(path, QByteArray("SQLite format 3\0", 16));
    else if (setup == u"empty")
        writeBytes(path, {});
    else if (setup == u"foreign")
        sqliteFile("create table notes(text);");
    else if (setup == u"lists only")
        sqliteFile("create table city(id integer primary key, name);");
    else if (setup == u"view org")
        sqliteFile("create table t(a); create view org as select * from t;");
    else if (setup == u"empty sqlite")
        sqliteFile("pragma user_version=1;");
    else if (setup == u"catalogue" || setup == u"read-only" || setup == u"cut short")
        CatalogueFile(path).createOrgTable();
    else if (setup == u"ORG")
        sqliteFile("create table ORG(id integer primary key, name);");
    if (setup == u"cut short") {
        // The large catalogue is cut to its first 4096 bytes plus 100, so the header stays whole
        // while most of the data is gone.
        writeLargeCatalogue(path);
        QVERIFY(QFile::resize(path, 4096 + 100));
    }
    if (setup == u"unreadable")
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    if (setup == u"read-only")
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // Taken before the check, so the last two comparisons show the check made no file and changed
    // no byte.
    const QStringList filesBefore = filesIn(folder.path());
    const QByteArray bytesBefore = bytesOf(path);

    const tarmelon::CatalogueFileCheck check = tarmelon::checkCatalogueFile(path);
    QCOMPARE(int(check.kind), kind);
    QCOMPARE(check.problemText, withFiles(problem, path));
    // The kinds without a problem text are exactly those that may be opened.
    QCOMPARE(check.mayOpen(), problem.isEmpty());
    // Only read: nothing made, nothing changed.
    QCOMPARE(filesIn(folder.path()), filesBefore);
    QCOMPARE(bytesOf(path), bytesBefore);
}

void CatalogueFilesTest::writingIsToldForTheOpenCatalogue_data()
{
    QTest::addColumn<QString>("protect");
    QTest::addColumn<QString>("problem");
    QTest::newRow("writable") << QString() << QString();
    QTest::newRow("a write-protected file")
        << u"file"_s << u"Каталог открыт только для чтения: файл защищён от записи."_s;
    QTest::newRow("a folder that takes no files")
        << u"folder"_s
        << u"Каталог открыт только для чтения: в его папке нельзя создавать файлы, а без них запись невозможна."_s;
}

void CatalogueFilesTest::writingIsToldForTheOpenCatalogue()
{
    QFETCH(QString, protect);
    QFETCH(QString, problem);
    WorkingFolder folder;
    const QString home = folder.filePath(u"home"_s);
    QVERIFY(QDir(folder.path()).mkdir(u"home"_s));
    const QString path = home + u"/c.db"_s;
    CatalogueFile(path).createOrgTable();
    if (protect == u"file")
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // The folder keeps read and search rights but loses write, so the file itself stays writable
    // while nothing can be created beside it.
    if (protect == u"folder")
        QVERIFY(QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    Database db;
    QVERIFY(db.open(path).ok());
    QCOMPARE(tarmelon::catalogueWriteProblem(db), problem);
    // What it says is what the engine then finds.
    const Database::Result written = db.exec("insert into org(name) values('x');", nullptr, nullptr);
    QCOMPARE(written.ok(), problem.isEmpty());
    // Write permission goes back to the folder, which it needs for the files inside it to be
    // deleted afterwards.
    QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void CatalogueFilesTest::aNewCatalogueHoldsTheDeliveredListsAndNoRecord_data()
{
    QTest::addColumn<bool>("theProgramsOwn");
    QTest::newRow("the delivered catalogue") << true;
    QTest::newRow("lists with gaps in their ids, NULL and quotes") << false;
}

void CatalogueFilesTest::aNewCatalogueHoldsTheDeliveredListsAndNoRecord()
{
    QFETCH(bool, theProgramsOwn);
    WorkingFolder folder;
    // The first row uses the catalogue delivered with the program, named by the build; the second
    // writes a small one with awkward lists in the working folder.
    const QString delivered = theProgramsOwn ? QStringLiteral(DELIVERED_CATALOGUE) : folder.filePath(u"d.db"_s);
    if (!theProgramsOwn)
        writeDeliveredLike(delivered);
    const QByteArray deliveredBytes = bytesOf(delivered);
    const QString path = folder.filePath(u"new.db"_s);
    writeBytes(path, {}); // as the caller's temporary file is made

    const tarmelon::CatalogueWriting written = tarmelon::writeNewCatalogue(delivered, path);
    QVERIFY2(written.ok, qPrintable(written.errorText));
    QCOMPARE(tarmelon::checkCatalogueFile(path).kind, CatalogueFileKind::Catalogue);
    CatalogueFile made(path);
    CatalogueFile source(delivered);
    // The new catalogue holds no organisation at all.
    QCOMPARE(made.rows("select count(*) from org;"), (Rows{{u"0"_s}}));
    // The tables as the program and the delivered catalogue declare them.
    const QByteArray schema =
        "select type, name, sql from sqlite_schema where name <> 'sqlite_sequence' order by name;";
    // The type, name and creation text of each table, index and view must match the source.
    QCOMPARE(made.rows(schema), source.rows(schema));
    for (const char *table : {"city", "cat", "dias"}) {
        // typeof catches a NULL that was copied as text, or text that was copied as NULL.
        const QByteArray rows = "select id, name, typeof(name) from " + QByteArray(table) + " order by id;";
        QCOMPARE(made.rows(rows), source.rows(rows));
        // Lists that were empty in both files would pass the comparison without proving that
        // anything was copied.
        QVERIFY(!made.rows(rows).empty());
    }
    // A new record gets the first id, and a new list entry an id above all
    // the list has held.
    QCOMPARE(made.rows("select name, seq from sqlite_sequence where name='org';"), Rows{});
    // Writing a new catalogue reads the delivered one without changing it.
    QCOMPARE(bytesOf(delivered), deliveredBytes);
    QStringList files{u"diaspor.txt"_s, u"new.db"_s};
    if (!theProgramsOwn)
        files.prepend(u"d.db"_s);
    // No journal or temporary file is left in the folder.
    QCOMPARE(filesIn(folder.path()), files);
}

void CatalogueFilesTest::aNewCatalogueIsRefused_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("problem"); // %1: the delivered file, %2: the new one
    QTest::newRow("no delivered catalogue")
        << u"no delivered"_s
        << u"Каталог не создан: справочники берутся из каталога, поставленного с программой. Файл «%1» не найден."_s;
    QTest::newRow("a delivered catalogue without a list")
        << u"no dias"_s << u"Каталог не создан: no such table: dias"_s;
    // A target that already holds data is refused instead of overwritten.
    QTest::newRow("a file that holds something") << u"not empty"_s << u"Каталог не создан: файл «%2» не пуст."_s;
    // For a missing folder, the engine's own message follows the program's prefix.
    QTest::newRow("a folder that is not there")
        << u"no folder"_s << u"Каталог не создан: unable to open database file"_s;
}

void CatalogueFilesTest::aNewCatalogueIsRefused()
{
    QFETCH(QString, setup);
    QFETCH(QString, problem);
    WorkingFolder folder;
    const QString delivered = folder.filePath(u"d.db"_s);
    QString path = folder.filePath(u"new.db"_s);
    if (setup != u"no delivered")
        writeDeliveredLike(delivered);
    if (setup == u"no dias")
        CatalogueFile(delivered).exec("drop table dias;");
    if (setup == u"not empty")
        CatalogueFile(path).exec("create table mine(a); insert into mine values('что-то своё');");
    if (setup == u"no folder")
        path = folder.filePath(u"нет/new.db"_s);
    // Taken before the attempt; for a path that does not exist these bytes are empty.
    const QByteArray before = bytesOf(path);

    const tarmelon::CatalogueWriting written = tarmelon::writeNewCatalogue(delivered, path);
    QVERIFY(!written.ok);
    QCOMPARE(written.errorText, withFiles(problem, delivered, path));
    // A refusal leaves the target as it was: empty, still holding its own table, or still absent.
    QCOMPARE(bytesOf(path), before);
}

void CatalogueFilesTest::aCopyIsWholeWhileAnotherProgramWrites()
{
    WorkingFolder folder;
    const QString path = folder.filePath(u"c.db"_s);
    writeLargeCatalogue(path);
    Database db;
    QVERIFY(db.open(path).ok());
    Database other;
    QVERIFY(other.open(path).ok());
    int parts = 0;
    QStringList writes;
    const auto writeBetweenParts = [&](qint64 done, qint64 total) {
        // Another program's change after each of the first parts: each makes
        // the copy start again.
        if (++parts <= 3) {
            // The second change deletes a row and the other two insert, so the copy has to take in
            // both kinds.
            const QByteArray change = parts == 2
                                          ? "delete from org where id=5;"
                                          : "insert into org(name) values('Новое " + QByteArray::number(parts) + "');";
            const Database::Result written = other.exec(change, nullptr, nullptr);
            writes.append(written.ok() ? u"written"_s : written.errorText);
        }
        // The copy goes on while the reported progress stays within the total.
        return done <= total;
    };
    const QString copyPath = folder.filePath(u"copy.db"_s);
    const tarmelon::CatalogueWriting written = tarmelon::writeCatalogueCopy(db, copyPath, writeBetweenParts);
    QVERIFY2(written.ok, qPrintable(written.errorText));
    // More than three progress calls show the copy ran on after the last change.
    QVERIFY(parts > 3);
    // None of the other connection's writes was held off by the copy.
    QCOMPARE(writes, QStringList({u"written"_s, u"written"_s, u"written"_s}));
    // The finished copy matches the source as it stands after all three changes.
    QCOMPARE(everyTable(copyPath), everyTable(path));
    QCOMPARE(CatalogueFile(copyPath).rows("pragma integrity_check;"), (Rows{{u"ok"_s}}));
    // The rows inserted on the first and third calls are both in the copy, which makes two.
    QCOMPARE(CatalogueFile(copyPath).rows("select count(*) from org where name like 'Новое%';"), (Rows{{u"2"_s}}));
}

void CatalogueFilesTest::aCopyLeavesTheHistoryAndDeletedPagesBehind()
{
    WorkingFolder folder;
    const QString path = folder.filePath(u"c.db"_s);
    const QByteArray kept = "Общество, которое остаётся";
    const QByteArray undone = "Запись, удалённая и отменённая";
    const QByteArray deleted = "Запись, удалённая давно";
    {
        CatalogueFile file(path);
        // As an engine that leaves deleted bytes where they were.
        file.exec("pragma secure_delete=off;");
        file.createOrgTable();
        file.exec("insert into org(name) values('" + kept + "'), ('" + deleted + "');");
        file.exec("create table change_history(id integer primary key, changeset blob);");
        file.exec("insert into change_history(changeset) values(cast('" + undone + "' as blob)), (cast('" + deleted
                  + "' as blob));");
        // One org row and one history row are deleted; with secure_delete off, their bytes stay
        // behind in the file's free space.
        file.exec("delete from org where name='" + deleted + "'; delete from change_history where id=2;");
    }
    // The catalogue itself still holds all three.
    const QByteArray source = bytesOf(path);
    for (const QByteArray &text : {kept, undone, deleted})
        QVERIFY2(source.contains(text), text.constData());

    Database db;
    QVERIFY(db.open(path).ok());
    const QString copyPath = folder.filePath(u"copy.db"_s);
    const tarmelon::CatalogueWriting written = tarmelon::writeCatalogueCopy(db, copyPath);
    QVERIFY2(written.ok, qPrintable(written.errorText));
    const QByteArray copy = bytesOf(copyPath);
    QVERIFY(copy.contains(kept));
    // The undone text lived only in change_history, so finding it in the copy would mean the
    // history table came along.
    QVERIFY2(!copy.contains(undone), "the history left with the copy");
    QVERIFY2(!copy.contains(deleted), "deleted bytes left with the copy");
    // The history table is left out of the copy altogether, not merely emptied.
    QCOMPARE(CatalogueFile(copyPath).rows("select name from sqlite_schema where name='change_history';"), Rows{});
    // The catalogue keeps its history.
    QCOMPARE(CatalogueFile(path).rows("select count(*) from change_history;"), (Rows{{u"1"_s}}));
    // The copy leaves no journal or temporary file behind.
    QCOMPARE(filesIn(folder.path()), QStringList({u"c.db"_s, u"copy.db"_s, u"diaspor.txt"_s}));
}

void CatalogueFilesTest::aCopyCanBeStoppedOrFail()
{
    WorkingFolder folder;
    const QString path = folder.filePath(u"c.db"_s);
    writeLargeCatalogue(path);
    Database db;
    QVERIFY(db.open(path).ok());

    // A callback that refuses at once stops the copy: the result is not ok, is marked cancelled,
    // and has no error text.
    const tarmelon::CatalogueWriting stopped = tarmelon::writeCatalogueCopy(db, folder.filePath(u"stopped.db"_s),
                                                                            [](qint64, qint64) { return false; });
    QVERIFY(!stopped.ok);
    QVERIFY(stopped.cancelled);
    QVERIFY(stopped.errorText.isEmpty());

    // A copy into a missing folder fails with the engine's message after the program's prefix, and
    // it does not count as a cancellation.
    const tarmelon::CatalogueWriting failed = tarmelon::writeCatalogueCopy(db, folder.filePath(u"нет/copy.db"_s));
    QVERIFY(!failed.ok);
    QVERIFY(!failed.cancelled);
    QCOMPARE(failed.errorText, u"Копия каталога не сохранена: unable to open database file"_s);
}

// Runs without a GUI application, since only files and the database engine are exercised.
QTEST_GUILESS_MAIN(CatalogueFilesTest)
#include "tst_cataloguefiles.moc"
