// SPDX-License-Identifier: GPL-3.0-or-later
// The import of a spreadsheet into a catalogue file: how the headings name the
// columns, the problems that stop it before anything is stored, the rows the
// catalogue already holds, and storing all or nothing.
#include "core/CatalogueImport.h"
#include "core/Csv.h"
#include "core/Database.h"
#include "support/core/Catalogue.h"

#include <QStringEncoder>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using tarmelon::CatalogueImport;
using Rows = std::vector<QStringList>;

namespace {

const QByteArray allHeadings = "Наименование;Тип;Председатель;Город;Адрес;Народность\r\n";
const QByteArray storedRows = "select name,type,director,city,address,etn from org order by id";

// A catalogue file with the program's org table, one direct connection to it
// for the fixture's work and one program connection for the import.
struct Catalogue
{
    WorkingFolder folder;
    CatalogueFile file{folder.filePath(u"database.db"_s)};
    tarmelon::Database db;

    explicit Catalogue(bool withOrgTable = true)
    {
        if (withOrgTable)
            file.createOrgTable();
        if (!db.open(folder.filePath(u"database.db"_s)).ok())
            qFatal("cannot open the test catalogue");
    }

    Rows rows() { return file.rows(storedRows); }
};

// A file of the list's headings and the given number of distinct rows.
QByteArray fileOfRows(int count)
{
    QByteArray file = allHeadings;
    for (int i = 0; i < count; ++i)
        file += "Союз " + QByteArray::number(i) + ";Общество;Петров;Москва;ул. Мира;армяне\r\n";
    return file;
}

void appendRecord(std::string &buffer, const QByteArrayList &fields)
{
    std::vector<std::string_view> views;
    for (const QByteArray &field : fields)
        views.emplace_back(field.constData(), static_cast<std::size_t>(field.size()));
    tarmelon::csv::appendRecord(buffer, views);
}

QStringList descriptionsOf(const CatalogueImport::Check &check)
{
    QStringList descriptions;
    for (const CatalogueImport::LineProblem &problem : check.lineProblems)
        descriptions.append(problem.description());
    return descriptions;
}

} // namespace

class CatalogueImportTest : public QObject
{
    Q_OBJECT

private slots:
    void headingsNameTheColumns_data();
    void headingsNameTheColumns();
    void headerProblems_data();
    void headerProblems();
    void lineProblemsStopEverything_data();
    void lineProblemsStopEverything();
    void rowsTheCatalogueHoldsAreSkipped();
    void recordsAreComparedAsTheListShowsThem_data();
    void recordsAreComparedAsTheListShowsThem();
    void rowsRepeatingAnEarlierRowAreSkipped_data();
    void rowsRepeatingAnEarlierRowAreSkipped();
    void aLockHeldAMomentIsWaitedFor();
    void writtenFileImportsExactly();
    void failureWhileStoringLeavesNothing();
    void cancel_data();
    void cancel();
    void progressIsAskedAsItGoes();
    void catalogueFaults_data();
    void catalogueFaults();
    void storeOnlyOnceAfterACleanCheck();
};

void CatalogueImportTest::headingsNameTheColumns_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("unknownColumns");
    QTest::addColumn<Rows>("stored");
    const QStringList whole = {u"Союз"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира"_s, u"армяне"_s};

    QTest::newRow("the list's order") << allHeadings + "Союз;Общество;Петров;Москва;ул. Мира;армяне\r\n"
                                      << QStringList() << Rows{whole};
    QTest::newRow("any order, letter case and spaces around")
        << " народность ;ГОРОД;наименование;\tАдрес ;тИп;Председатель\nармяне;Москва;Союз;ул. Мира;Общество;Петров"_ba
        << QStringList() << Rows{whole};
    QTest::newRow("the name alone, the rest empty")
        << "Наименование\nСоюз\n"_ba << QStringList() << Rows{{u"Союз"_s, u""_s, u""_s, u""_s, u""_s, u""_s}};
    QTest::newRow("unknown columns named and ignored")
        << "Примечание;Наименование; Телефон ;Город;\nx;Союз;123;Уфа;y\n"_ba
        << QStringList{u"Примечание"_s, u"Телефон"_s} << Rows{{u"Союз"_s, u""_s, u""_s, u"Уфа"_s, u""_s, u""_s}};
    QStringEncoder windows1251("windows-1251");
    QTest::newRow("Windows-1251, commas")
        << QByteArray(windows1251.encode(u"Город,Наименование\r\nКазань,\"Дом, который\"\r\n"_s)) << QStringList()
        << Rows{{u"Дом, который"_s, u""_s, u""_s, u"Казань"_s, u""_s, u""_s}};
}

void CatalogueImportTest::headingsNameTheColumns()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, unknownColumns);
    QFETCH(Rows, stored);
    Catalogue catalogue;
    CatalogueImport import(file);
    const CatalogueImport::Check check = import.check(catalogue.db);
    QVERIFY2(check.canStore(), qPrintable(check.headerProblem + descriptionsOf(check).join(u'\n')));
    QCOMPARE(check.unknownColumns, unknownColumns);
    QCOMPARE(check.rowsToAdd, qint64(stored.size()));
    const CatalogueImport::StoreResult result = import.store(catalogue.db);
    QVERIFY2(result.ok, qPrintable(result.errorText));
    QCOMPARE(result.rowsAdded, qint64(stored.size()));
    QCOMPARE(catalogue.rows(), stored);
}

void CatalogueImportTest::headerProblems_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem");
    const QString empty = u"Файл пуст: в его первой строке должны стоять заголовки столбцов."_s;
    QTest::newRow("empty") << ""_ba << empty;
    QTest::newRow("blank lines and separators only") << "\r\n;;;\r\n\r\n"_ba << empty;
    QTest::newRow("no name") << "Тип;Город\nОбщество;Москва\n"_ba
                             << u"В первой строке файла нет столбца «Наименование»."_s;
    QTest::newRow("the name as a value, not a heading") << "Союз;Тип\nНаименование;x\n"_ba
                                                        << u"В первой строке файла нет столбца «Наименование»."_s;
    QTest::newRow("the name twice") << "Наименование;Тип; НАИМЕНОВАНИЕ\na;b;c\n"_ba
                                    << u"Столбец «Наименование» назван в первой строке дважды."_s;
    QTest::newRow("another heading twice") << "Город;Наименование;город\na;b;c\n"_ba
                                           << u"Столбец «Город» назван в первой строке дважды."_s;
}

void CatalogueImportTest::headerProblems()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    Catalogue catalogue;
    catalogue.file.insert({u"Прежняя"_s});
    const Rows before = catalogue.rows();
    CatalogueImport import(file);
    const CatalogueImport::Check check = import.check(catalogue.db);
    QCOMPARE(check.headerProblem, problem);
    QVERIFY(!check.canStore());
    QVERIFY(!import.store(catalogue.db).ok);
    QCOMPARE(catalogue.rows(), before);
}

void CatalogueImportTest::lineProblemsStopEverything_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<qint64>("count");
    QTest::newRow("too few and too many fields")
        << allHeadings + "a;b;c;d;e;f\r\na;b;c;d\r\na;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r;s;t;u\r\na;b;c;d;e;f\r\n"
        << QStringList{u"строка 3: 4 поля вместо 6"_s, u"строка 4: 21 поле вместо 6"_s} << qint64(2);
    QTest::newRow("one field, five fields")
        << "Наименование;Тип\nx\na;b;c;d;e\n"_ba
        << QStringList{u"строка 2: 1 поле вместо 2"_s, u"строка 3: 5 полей вместо 2"_s} << qint64(2);
    QTest::newRow("a separator at the end of a line")
        << "Наименование;Тип\na;b;\n"_ba << QStringList{u"строка 2: 3 поля вместо 2"_s} << qint64(1);
    QTest::newRow("a quote never closed")
        << "Наименование;Тип\na;b\nc;\"d\ne;f\n"_ba << QStringList{u"строка 3: кавычка не закрыта до конца файла"_s}
        << qint64(1);
    QTest::newRow("text after a closing quote, lines moved down by a quoted break")
        << "Наименование;Тип\n\"a\nb\";c\n\"d\"x;e\n"_ba << QStringList{u"строка 4: текст после закрывающей кавычки"_s}
        << qint64(1);
    QTest::newRow("a NUL in a value")
        << allHeadings + QByteArray("N\0UL;x;;;;\r\n", 12)
        << QStringList{u"строка 2: управляющий символ U+0000 в столбце «Наименование»"_s} << qint64(1);
    QTest::newRow("a bell after a quoted line break, in a column read from elsewhere")
        << "Тип;Наименование\na;\"b\r\nc\x07\"\n"_ba
        << QStringList{u"строка 3: управляющий символ U+0007 в столбце «Наименование»"_s} << qint64(1);
    QTest::newRow("DEL and a C1 control, the first of a row named")
        << allHeadings + "a;b\x7F;c;d;e;f\r\na;b;c;d;e\xC2\x85;f\r\nx\x1F;y\x01;;;;\r\n"
        << QStringList{u"строка 2: управляющий символ U+007F в столбце «Тип»"_s,
                       u"строка 3: управляющий символ U+0085 в столбце «Адрес»"_s,
                       u"строка 4: управляющий символ U+001F в столбце «Наименование»"_s}
        << qint64(3);
    // The mark says UTF-8: a byte that is not is damage, not a letter.
    QTest::newRow("the mark, then a byte that is not UTF-8")
        << "\xEF\xBB\xBF"_ba + allHeadings + "Общество \xB9 1;;;;;\r\n"
        << QStringList{u"строка 2: байт 0xB9 не читается как UTF-8, хотя файл начинается с метки UTF-8"_s}
        << qint64(1);
    QTest::newRow("the mark, then Windows-1251 after a quoted line break")
        << "\xEF\xBB\xBFНаименование;Тип\r\n\"Союз\r\nармян\";\xCE\xE1\xF9\xE5\xF1\xF2\xE2\xEE\r\n"_ba
        << QStringList{u"строка 3: байт 0xCE не читается как UTF-8, хотя файл начинается с метки UTF-8"_s}
        << qint64(1);
    QTest::newRow("a problem in the headings") << "Наименование;\"Тип\" ;Город\na;b;c\n"_ba
                                               << QStringList{u"строка 1: текст после закрывающей кавычки"_s}
                                               << qint64(1);

    QByteArray many = "Наименование;Тип\n"_ba;
    QStringList firstTen;
    for (int line = 2; line <= 13; ++line) {
        many += "ok;ok\nbad\n";
        if (firstTen.size() < 10)
            firstTen.append(u"строка %1: 1 поле вместо 2"_s.arg(2 * line - 1));
    }
    QTest::newRow("ten kept of twelve") << many << firstTen << qint64(12);
}

void CatalogueImportTest::lineProblemsStopEverything()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, descriptions);
    QFETCH(qint64, count);
    Catalogue catalogue;
    catalogue.file.insert({u"Прежняя"_s, u"Тип"_s});
    const Rows before = catalogue.rows();
    CatalogueImport import(file);
    const CatalogueImport::Check check = import.check(catalogue.db);
    QCOMPARE(check.headerProblem, QString());
    QCOMPARE(descriptionsOf(check), descriptions);
    QCOMPARE(check.lineProblemCount, count);
    QVERIFY(!check.canStore());
    const CatalogueImport::StoreResult result = import.store(catalogue.db);
    QVERIFY(!result.ok);
    QCOMPARE(result.rowsAdded, qint64(0));
    QCOMPARE(catalogue.rows(), before);
}

void CatalogueImportTest::rowsTheCatalogueHoldsAreSkipped()
{
    Catalogue catalogue;
    catalogue.file.insert({u"Союз"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира"_s, u"армяне"_s});
    catalogue.file.insert({u"Без полей"_s}); // the others NULL
    catalogue.file.insert({u"=1+1"_s, u""_s, u""_s, u""_s, u""_s, u""_s});
    catalogue.file.insert({u"ab"_s, u""_s, u""_s, u""_s, u""_s, u""_s});
    const Rows before = catalogue.rows();

    const QByteArray file = allHeadings
                            + "Союз;Общество;Петров;Москва;ул. Мира;армяне\r\n" // held
                              "Без полей;;;;;\r\n"                            // held, NULL as empty
                              "'=1+1;;;;;\r\n"                                // held, once unguarded
                              "Союз;Общество;Петров;Москва;ул. Мира;армяне \r\n" // a space more
                              "a;b;;;;\r\n"                                   // "ab" split in two
                              "Новый;;;;;\r\n"
                              "Новый;;;;;\r\n"; // twice in the file: once in
    CatalogueImport import(file);
    const CatalogueImport::Check check = import.check(catalogue.db);
    QVERIFY(check.canStore());
    QCOMPARE(check.rowsRepeated, qint64(3));
    QCOMPARE(check.rowsRepeatedInFile, qint64(1));
    QCOMPARE(check.rowsToAdd, qint64(3));
    const CatalogueImport::StoreResult result = import.store(catalogue.db);
    QVERIFY2(result.ok, qPrintable(result.errorText));
    QCOMPARE(result.rowsAdded, qint64(3));
    Rows expected = before;
    expected.push_back({u"Союз"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира"_s, u"армяне "_s});
    expected.push_back({u"a"_s, u"b"_s, u""_s, u""_s, u""_s, u""_s});
    expected.push_back({u"Новый"_s, u""_s, u""_s, u""_s, u""_s, u""_s});
    QCOMPARE(catalogue.rows(), expected);

    // The same file again: every row is held now.
    CatalogueImport again(file);
    const CatalogueImport::Check checkedAgain = again.check(catalogue.db);
    QCOMPARE(checkedAgain.rowsRepeated, qint64(7));
    QCOMPARE(checkedAgain.rowsRepeatedInFile, qint64(0));
    QCOMPARE(checkedAgain.rowsToAdd, qint64(0));
    QCOMPARE(again.store(catalogue.db).rowsAdded, qint64(0));
    QCOMPARE(catalogue.rows(), expected);
}

void CatalogueImportTest::recordsAreComparedAsTheListShowsThem_data()
{
    QTest::addColumn<QByteArray>("stored"); // the record's six values as SQL
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<bool>("repeated");
    const QByteArray nulInside = "'Клуб',NULL,NULL,cast(X'4E00554C' as text),NULL,NULL";
    const QByteArray windows1251 = "'Клуб',NULL,NULL,cast(X'CAE0E7E0EDFC' as text),NULL,NULL";
    // The list shows a value up to its NUL, and none of one that is not UTF-8.
    QTest::newRow("a NUL inside a city") << nulInside << "Клуб;;;N;;"_ba << true;
    QTest::newRow("the bytes past the NUL") << nulInside << "Клуб;;;NUL;;"_ba << false;
    QTest::newRow("a city in Windows-1251") << windows1251 << "Клуб;;;;;"_ba << true;
    QTest::newRow("a city in Windows-1251, read") << windows1251 << "Клуб;;;Казань;;"_ba << false;
    QTest::newRow("a number stored as a number") << "'Клуб',NULL,NULL,NULL,42,NULL"_ba << "Клуб;;;;42;"_ba << true;
}

void CatalogueImportTest::recordsAreComparedAsTheListShowsThem()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, row);
    QFETCH(bool, repeated);
    Catalogue catalogue;
    catalogue.file.exec("insert into org(name,type,director,city,address,etn) values(" + stored + ");");
    CatalogueImport import(allHeadings + row + "\r\n");
    const CatalogueImport::Check check = import.check(catalogue.db);
    QVERIFY(check.canStore());
    QCOMPARE(check.rowsRepeated, qint64(repeated ? 1 : 0));
    QCOMPARE(check.rowsToAdd, qint64(repeated ? 0 : 1));
}

void CatalogueImportTest::rowsRepeatingAnEarlierRowAreSkipped_data()
{
    QTest::addColumn<QByteArray>("rows"); // under «Наименование;Тип»
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<qint64>("repeatedInFile");
    QTest::addColumn<qint64>("repeated"); // of the catalogue's «Союз», «Общество»

    QTest::newRow("the same row twice") << "Новый;x\r\nНовый;x\r\n"_ba << QStringList{u"Новый|x"_s} << qint64(1)
                                        << qint64(0);
    QTest::newRow("three times among others") << "A;1\nB;2\nA;1\nC;3\nA;1\n"_ba
                                              << QStringList{u"A|1"_s, u"B|2"_s, u"C|3"_s} << qint64(2) << qint64(0);
    QTest::newRow("alike but in one column") << "A;1\nA;2\n"_ba << QStringList{u"A|1"_s, u"A|2"_s} << qint64(0)
                                             << qint64(0);
    QTest::newRow("quoted and not") << "\"Дом\";x\nДом;x\n"_ba << QStringList{u"Дом|x"_s} << qint64(1) << qint64(0);
    QTest::newRow("doubled quotes") << "\"Дом \"\"Мир\"\"\";x\n\"Дом \"\"Мир\"\"\";x\n"_ba
                                    << QStringList{u"Дом \"Мир\"|x"_s} << qint64(1) << qint64(0);
    QTest::newRow("a line break inside") << "\"a\r\nb\";x\n\"a\r\nb\";x\n"_ba << QStringList{u"a\r\nb|x"_s}
                                         << qint64(1) << qint64(0);
    QTest::newRow("a guarded formula, then the same bare") << "'=1+1;x\n=1+1;x\n"_ba << QStringList{u"=1+1|x"_s}
                                                           << qint64(1) << qint64(0);
    QTest::newRow("a record of the catalogue twice") << "Союз;Общество\nСоюз;Общество\n"_ba << QStringList()
                                                     << qint64(0) << qint64(2);
}

void CatalogueImportTest::rowsRepeatingAnEarlierRowAreSkipped()
{
    QFETCH(QByteArray, rows);
    QFETCH(QStringList, added);
    QFETCH(qint64, repeatedInFile);
    QFETCH(qint64, repeated);
    Catalogue catalogue;
    catalogue.file.insert({u"Союз"_s, u"Общество"_s});
    CatalogueImport import("Наименование;Тип\r\n" + rows);
    const CatalogueImport::Check check = import.check(catalogue.db);
    QVERIFY(check.canStore());
    QCOMPARE(check.rowsRepeatedInFile, repeatedInFile);
    QCOMPARE(check.rowsRepeated, repeated);
    QCOMPARE(check.rowsToAdd, qint64(added.size()));
    QVERIFY(import.store(catalogue.db).ok);
    QStringList stored;
    for (const QStringList &row : catalogue.file.rows("select name, type from org where id > 1 order by id"))
        stored.append(row.join(u'|'));
    QCOMPARE(stored, added);
}

// Another program reads the catalogue and keeps its read open a moment: until
// the import waits for it (a new read is refused then, as the import has
// claimed the file for its commit), or until the import is done.
void CatalogueImportTest::aLockHeldAMomentIsWaitedFor()
{
    Catalogue catalogue;
    CatalogueImport import(fileOfRows(3));
    QVERIFY(import.check(catalogue.db).canStore());

    const QByteArray path = catalogue.folder.filePath(u"database.db"_s).toUtf8();
    std::promise<void> reading;
    std::atomic<bool> importDone = false;
    std::atomic<bool> importWaited = false;
    std::thread otherProgram([&] {
        sqlite3 *reader = nullptr;
        sqlite3 *prober = nullptr;
        sqlite3_open_v2(path.constData(), &reader, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_open_v2(path.constData(), &prober, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(reader, "begin; select count(*) from org;", nullptr, nullptr, nullptr);
        reading.set_value();
        while (!importDone) {
            if (sqlite3_exec(prober, "select count(*) from org;", nullptr, nullptr, nullptr) == SQLITE_BUSY) {
                importWaited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        sqlite3_exec(reader, "commit;", nullptr, nullptr, nullptr);
        sqlite3_close(prober);
        sqlite3_close(reader);
    });
    reading.get_future().wait();
    const CatalogueImport::StoreResult result = import.store(catalogue.db);
    importDone = true;
    otherProgram.join();
    QVERIFY2(result.ok, qPrintable(result.errorText));
    QVERIFY(importWaited);
    QCOMPARE(catalogue.rows().size(), std::size_t(3));
}

void CatalogueImportTest::writtenFileImportsExactly()
{
    const QStringList values = {
        u"=1+1"_s, u"+7 999"_s, u"-5"_s, u"@x"_s, u"\tx"_s, u"\rx"_s, u"'=x"_s, u"'x"_s, u"'"_s, u"\"Дружба\""_s,
        u"a;b"_s, u"ул. Мира, 1"_s, u"строка\r\nвторая"_s, u"  пробелы  "_s, u"😀"_s, u""_s,
    };
    std::string buffer(tarmelon::csv::byteOrderMark);
    appendRecord(buffer, allHeadings.chopped(2).split(';'));
    Rows expected;
    for (qsizetype i = 0; i < values.size(); ++i) {
        QStringList row;
        QByteArrayList fields;
        for (qsizetype column = 0; column < 6; ++column) {
            row.append(values[(i + column) % values.size()]);
            fields.append(row.back().toUtf8());
        }
        appendRecord(buffer, fields);
        expected.push_back(row);
    }

    Catalogue catalogue;
    CatalogueImport import(QByteArray(buffer.data(), static_cast<qsizetype>(buffer.size())));
    QVERIFY(import.check(catalogue.db).canStore());
    QVERIFY(import.store(catalogue.db).ok);
    QCOMPARE(catalogue.rows(), expected);
}

void CatalogueImportTest::failureWhileStoringLeavesNothing()
{
    Catalogue catalogue;
    catalogue.file.insert({u"Прежняя"_s});
    catalogue.file.exec("create trigger third before insert on org when (select count(*) from org) = 3 "
                        "begin select raise(abort, 'третья запись отклонена'); end;");
    const Rows before = catalogue.rows();
    CatalogueImport import(fileOfRows(5));
    QVERIFY(import.check(catalogue.db).canStore());
    const CatalogueImport::StoreResult result = import.store(catalogue.db);
    QVERIFY(!result.ok);
    QVERIFY(!result.cancelled);
    QCOMPARE(result.errorText, u"третья запись отклонена"_s);
    QCOMPARE(result.rowsAdded, qint64(0));
    QCOMPARE(catalogue.rows(), before);
    // No transaction is left open on the connection.
    QVERIFY(catalogue.db.exec("begin; commit;", nullptr, nullptr).ok());
}

void CatalogueImportTest::cancel_data()
{
    QTest::addColumn<bool>("duringCheck");
    QTest::newRow("while checking") << true;
    QTest::newRow("while storing") << false;
}

void CatalogueImportTest::cancel()
{
    QFETCH(bool, duringCheck);
    Catalogue catalogue;
    catalogue.file.insert({u"Прежняя"_s});
    const Rows before = catalogue.rows();
    const tarmelon::Progress stop = [](qint64 done, qint64) { return done < 2000; };
    CatalogueImport import(fileOfRows(2500));
    const CatalogueImport::Check check = import.check(catalogue.db, duringCheck ? stop : tarmelon::Progress());
    QCOMPARE(check.cancelled, duringCheck);
    QCOMPARE(check.canStore(), !duringCheck);
    const CatalogueImport::StoreResult result = import.store(catalogue.db, stop);
    QVERIFY(!result.ok);
    QCOMPARE(result.cancelled, !duringCheck);
    QCOMPARE(result.rowsAdded, qint64(0));
    QCOMPARE(catalogue.rows(), before);
    QVERIFY(catalogue.db.exec("begin; commit;", nullptr, nullptr).ok());
}

void CatalogueImportTest::progressIsAskedAsItGoes()
{
    Catalogue catalogue;
    const QByteArray file = fileOfRows(2500);
    std::vector<std::pair<qint64, qint64>> asked;
    const tarmelon::Progress record = [&asked](qint64 done, qint64 total) {
        asked.emplace_back(done, total);
        return true;
    };
    CatalogueImport import(file);
    QVERIFY(import.check(catalogue.db, record).canStore());
    QCOMPARE(asked.size(), std::size_t(2));
    for (std::size_t i = 0; i < asked.size(); ++i) {
        QCOMPARE(asked[i].second, qint64(file.size()));
        QVERIFY(asked[i].first > (i == 0 ? 0 : asked[i - 1].first));
        QVERIFY(asked[i].first < qint64(file.size()));
    }
    asked.clear();
    QVERIFY(import.store(catalogue.db, record).ok);
    QCOMPARE(asked, (std::vector<std::pair<qint64, qint64>>{{1000, 2500}, {2000, 2500}}));
}

void CatalogueImportTest::catalogueFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("beforeCheck");
    QTest::addColumn<QString>("errorText");
    QTest::newRow("no org table") << u"no org"_s << true << u"no such table: org"_s;
    QTest::newRow("locked while checking") << u"locked"_s << true << u"database is locked"_s;
    QTest::newRow("locked after the check")
        << u"locked"_s << false
        << u"Каталог занят другой программой дольше 5 секунд; ничего не записано. Попробуйте ещё раз."_s;
}

void CatalogueImportTest::catalogueFaults()
{
    QFETCH(QString, fault);
    QFETCH(bool, beforeCheck);
    QFETCH(QString, errorText);
    Catalogue catalogue(fault != u"no org"_s);
    // Another connection, as another program would hold it.
    std::unique_ptr<CatalogueFile> other;
    const auto lock = [&] {
        other = std::make_unique<CatalogueFile>(catalogue.folder.filePath(u"database.db"_s));
        other->exec("begin exclusive; insert into org(name) values('чужая');");
    };
    if (fault == u"locked"_s && beforeCheck)
        lock();
    CatalogueImport import(fileOfRows(3));
    const CatalogueImport::Check check = import.check(catalogue.db);
    if (beforeCheck) {
        QCOMPARE(check.databaseError, errorText);
        QVERIFY(!check.canStore());
        QVERIFY(!import.store(catalogue.db).ok);
        return;
    }
    QVERIFY(check.canStore());
    lock();
    const CatalogueImport::StoreResult result = import.store(catalogue.db);
    QVERIFY(!result.ok);
    QCOMPARE(result.errorText, errorText);
    other->exec("rollback;");
    QCOMPARE(catalogue.rows(), Rows());
}

void CatalogueImportTest::storeOnlyOnceAfterACleanCheck()
{
    Catalogue catalogue;
    CatalogueImport import(fileOfRows(2));
    const CatalogueImport::StoreResult unchecked = import.store(catalogue.db);
    QVERIFY(!unchecked.ok);
    QVERIFY(!unchecked.errorText.isEmpty());
    QCOMPARE(catalogue.rows(), Rows());

    QVERIFY(import.check(catalogue.db).canStore());
    QVERIFY(import.store(catalogue.db).ok);
    QVERIFY(!import.store(catalogue.db).ok);
    QCOMPARE(catalogue.rows().size(), std::size_t(2));
}

QTEST_GUILESS_MAIN(CatalogueImportTest)
#include "tst_catalogueimport.moc"
