// SPDX-License-Identifier: GPL-3.0-or-later
// The import of a spreadsheet into a catalogue file: how the headings name the
// columns, the problems that stop it before anything is stored, the rows the
// catalogue already holds, and storing all or nothing.
#include "core/CatalogueImport.h"
#include "core/Csv.h"
#include "core/Database.h"
#include "core/WriteTransaction.h"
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

// Exercises CatalogueImport against a real catalogue file: each test builds the bytes of a
// spreadsheet export, runs check() and then store() on the fixture's db, and compares the Check or
// StoreResult fields and the org table's rows with what it expects. The Catalogue fixture seeds
// and reads rows through its file member, while db is what the import is given; refusing cases
// compare the table with a snapshot taken first. The tests expect store() to refuse before a clean
// check() and after a first success. Some tests open a second connection or thread that acts as
// another program holding locks or adding rows between the two calls.
const QByteArray allHeadings = "Наименование;Тип;Председатель;Город;Адрес;Народность\r\n";
// Reads the six columns in the order allHeadings names them, sorted by id, so each Rows entry
// compares cell for cell with a spreadsheet row, in insertion order.
const QByteArray storedRows = "select name,type,director,city,address,etn from org order by id";

// A catalogue file with the program's org table, one direct connection to it
// for the fixture's work and one program connection for the import.
struct Catalogue
{
    // Declared before file and db: members are built in declaration order, so the folder exists
    // before file's initializer asks it for a path.
    WorkingFolder folder;
    CatalogueFile file{folder.filePath(u"database.db"_s)};
    tarmelon::Database db;

    // withOrgTable is false only in catalogueFaults' «no org table» case, so that check meets a
    // file without the table.
    explicit Catalogue(bool withOrgTable = true)
    {
        if (withOrgTable)
            file.createOrgTable();
        // db.open is given the same path file uses, so both reach one catalogue; qFatal ends the
        // whole run, since no test can proceed without the fixture.
        if (!db.open(folder.filePath(u"database.db"_s)).ok())
            qFatal("cannot open the test catalogue");
    }

    // Reads through file rather than db, so the tests see what the import's connection has
    // committed, not its open transaction.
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

// Wraps csv::appendRecord for QByteArray fields: the string_views point into the fields' own
// buffers, so fields must outlive the call, and they carry explicit sizes so an embedded NUL would
// not cut a field short.
void appendRecord(std::string &buffer, const QByteArrayList &fields)
{
    std::vector<std::string_view> views;
    for (const QByteArray &field : fields)
        views.emplace_back(field.constData(), static_cast<std::size_t>(field.size()));
    tarmelon::csv::appendRecord(buffer, views);
}

// Turns the line problems into their texts in order, for QCOMPARE against expected lists and for
// QVERIFY2 messages that print why a check cannot store.
QStringList descriptionsOf(const CatalogueImport::Check &check)
{
    QStringList descriptions;
    for (const CatalogueImport::LineProblem &problem : check.lineProblems)
        descriptions.append(problem.description());
    return descriptions;
}

} // namespace

// QTest runs each private slot as a test; a slot named X_data fills a table, and X runs once per
// row of it, reading the columns with QFETCH.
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
    void headingsBelowATitle_data();
    void headingsBelowATitle();
    void problemsNamedByTheRowASpreadsheetShows_data();
    void problemsNamedByTheRowASpreadsheetShows();
    void warnings_data();
    void warnings();
    void firstRowsShownAsTheyWillBeStored();
    void rowsAnotherProgramAddedMeanwhileAreNotAddedTwice();
    void storedWithinTheCallersTransaction_data();
    void storedWithinTheCallersTransaction();
};

// Each row is a whole file, the unknown headings it should report and the org rows it should
// produce, with columns the file lacks stored as empty strings.
void CatalogueImportTest::headingsNameTheColumns_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("unknownColumns");
    QTest::addColumn<Rows>("stored");
    // The first two rows must store this same record, so heading order, case and spacing change
    // only which cell feeds which column.
    const QStringList whole = {u"Союз"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира"_s, u"армяне"_s};

    QTest::newRow("the list's order") << allHeadings + "Союз;Общество;Петров;Москва;ул. Мира;армяне\r\n"
                                      << QStringList() << Rows{whole};
    // Headings in another order and case, with a space or tab around them, LF line ends and no
    // final line break still map each cell to its column.
    QTest::newRow("any order, letter case and spaces around")
        << " народность ;ГОРОД;наименование;\tАдрес ;тИп;Председатель\nармяне;Москва;Союз;ул. Мира;Общество;Петров"_ba
        << QStringList() << Rows{whole};
    // A file with only «Наименование» is enough; the five missing columns come back as empty
    // strings.
    QTest::newRow("the name alone, the rest empty")
        << "Наименование\nСоюз\n"_ba << QStringList() << Rows{{u"Союз"_s, u""_s, u""_s, u""_s, u""_s, u""_s}};
    // The heading line ends in a separator, so it has five headings, the last empty, matching the
    // row's five cells; only the two named ones are listed as unknown, trimmed of their spaces,
    // and their cells are dropped.
    QTest::newRow("unknown columns named and ignored")
        << "Примечание;Наименование; Телефон ;Город;\nx;Союз;123;Уфа;y\n"_ba
        << QStringList{u"Примечание"_s, u"Телефон"_s} << Rows{{u"Союз"_s, u""_s, u""_s, u"Уфа"_s, u""_s, u""_s}};
    // The file is made by encoding text, so no byte values appear here; it checks that a file in
    // this encoding without a UTF-8 mark is read, with commas as separators and a quoted comma
    // kept inside the value.
    QStringEncoder windows1251("windows-1251");
    QTest::newRow("Windows-1251, commas")
        << QByteArray(windows1251.encode(u"Город,Наименование\r\nКазань,\"Дом, который\"\r\n"_s)) << QStringList()
        << Rows{{u"Дом, который"_s, u""_s, u""_s, u"Казань"_s, u""_s, u""_s}};
}

// Check and store run on the same import object, and the check's rowsToAdd must equal the store's
// rowsAdded.
void CatalogueImportTest::headingsNameTheColumns()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, unknownColumns);
    QFETCH(Rows, stored);
    Catalogue catalogue;
    CatalogueImport import(file);
    const CatalogueImport::Check check = import.check(catalogue.db);
    // On failure prints the header problem and the line problems, so a broken case says why.
    QVERIFY2(check.canStore(), qPrintable(check.headerProblem + descriptionsOf(check).join(u'\n')));
    QCOMPARE(check.unknownColumns, unknownColumns);
    QCOMPARE(check.rowsToAdd, qint64(stored.size()));
    const CatalogueImport::StoreResult result = import.store(catalogue.db);
    QVERIFY2(result.ok, qPrintable(result.errorText));
    QCOMPARE(result.rowsAdded, qint64(stored.size()));
    QCOMPARE(catalogue.rows(), stored);
}

// Cases where the headings cannot be found or are ambiguous; the expected texts are the user
// messages word for word, so any wording change in the import must be mirrored here.
void CatalogueImportTest::headerProblems_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem");
    const QString empty = u"Файл пуст: в его первой строке должны стоять заголовки столбцов."_s;
    QTest::newRow("empty") << ""_ba << empty;
    // Blank lines and lines of separators alone count as empty, giving the same message as a
    // zero-byte file.
    QTest::newRow("blank lines and separators only") << "\r\n;;;\r\n\r\n"_ba << empty;
    const QString accepted = u"Заголовки столбцов могут быть такими: «Наименование», «Тип», «Председатель», "
                             "«Город», «Адрес», «Народность»."_s;
    QTest::newRow("no name") << "Тип;Город\nОбщество;Москва\n"_ba
                             << u"Ни в одной из первых 10 строк нет столбца «Наименование». В первой строке: «Тип», "
                                "«Город». "_s
                                    + accepted;
    // «Название» is not an accepted heading; the message quotes the first row as «Список» alone,
    // without its empty cells.
    QTest::newRow("a heading misspelt, the first row empty but for a title")
        << "Список;;\nНазвание;Город\nДом;Уфа\n"_ba
        << u"Ни в одной из первых 10 строк нет столбца «Наименование». В первой строке: «Список». "_s + accepted;
    // Ten rows of other headings, so the heading line below them is row 11, one past the ten
    // searched.
    QByteArray tooLow;
    for (int row = 1; row <= 10; ++row)
        tooLow += "Заголовок " + QByteArray::number(row) + "\n";
    // Two empty rows come first, so the message names row 3 as the first non-empty one instead of
    // saying «first row».
    QTest::newRow("blank lines above a row without the name")
        << "\r\n;;\r\nСписок;Город\r\nДом;Уфа\r\n"_ba
        << u"Ни в одной из первых 10 строк нет столбца «Наименование». В строке 3 (первой непустой): «Список», "
           "«Город». "_s
               + accepted;
    QTest::newRow("the headings in the eleventh row")
        << tooLow + "Наименование\nДом\n"
        << u"Ни в одной из первых 10 строк нет столбца «Наименование». В первой строке: «Заголовок 1». "_s + accepted;
    // A repeated heading is caught after case and space folding: « НАИМЕНОВАНИЕ» matches
    // «Наименование».
    QTest::newRow("the name twice") << "Наименование;Тип; НАИМЕНОВАНИЕ\na;b;c\n"_ba
                                    << u"Столбец «Наименование» назван в строке заголовков дважды."_s;
    // Any known heading given twice is refused, not only the name.
    QTest::newRow("another heading twice")
        << "Город;Наименование;город\na;b;c\n"_ba << u"Столбец «Город» назван в строке заголовков дважды."_s;
}

// A prior row is inserted so the final comparison shows nothing was written or removed; store is
// tried even though the check refused.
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

// Each row lists the expected descriptions and the total count; the count may exceed the
// descriptions, as the last case shows.
void CatalogueImportTest::lineProblemsStopEverything_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<qint64>("count");
    // Rows 3 and 4 have 4 and 21 fields against 6 headings; the good rows 2 and 5 around them
    // raise nothing, yet two bad lines are enough to stop all four from being stored.
    QTest::newRow("too few and too many fields")
        << allHeadings + "a;b;c;d;e;f\r\na;b;c;d\r\na;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r;s;t;u\r\na;b;c;d;e;f\r\n"
        << QStringList{u"строка 3: 4 поля вместо 6"_s, u"строка 4: 21 поле вместо 6"_s} << qint64(2);
    // Fields are counted against the number of headings, here 2, and the text uses the Russian
    // plural forms: 1 поле, 5 полей, 21 поле.
    QTest::newRow("one field, five fields")
        << "Наименование;Тип\nx\na;b;c;d;e\n"_ba
        << QStringList{u"строка 2: 1 поле вместо 2"_s, u"строка 3: 5 полей вместо 2"_s} << qint64(2);
    // A separator before the line break opens a third, empty field, so «a;b;» has 3 fields.
    QTest::newRow("a separator at the end of a line")
        << "Наименование;Тип\na;b;\n"_ba << QStringList{u"строка 2: 3 поля вместо 2"_s} << qint64(1);
    // The quote opened in row 3 runs to the end of the file, so row 3 carries the single problem.
    QTest::newRow("a quote never closed") << "Наименование;Тип\na;b\nc;\"d\ne;f\n"_ba
                                          << QStringList{u"строка 3: кавычка не закрыта до конца файла"_s} << qint64(1);
    QTest::newRow("text after a closing quote, lines moved down by a quoted break")
        << "Наименование;Тип\n\"a\nb\";c\n\"d\"x;e\n"_ba
        << QStringList{u"строка 3 (строка текста 4): текст после закрывающей кавычки"_s} << qint64(1);
    // The length 12 is passed explicitly because a QByteArray built from a plain char pointer
    // stops at the first NUL, which would drop the byte under test.
    QTest::newRow("a NUL in a value") << allHeadings + QByteArray("N\0UL;x;;;;\r\n", 12)
                                      << QStringList{u"строка 2: управляющий символ U+0000 в столбце «Наименование»"_s}
                                      << qint64(1);
    // The name column is second here, so the column named in the problem comes from the heading,
    // not from a fixed position.
    QTest::newRow("a bell after a quoted line break, in a column read from elsewhere")
        << "Тип;Наименование\na;\"b\r\nc\x07\"\n"_ba
        << QStringList{u"строка 2 (строка текста 3): управляющий символ U+0007 в столбце «Наименование»"_s}
        << qint64(1);
    // Row 4 has controls in two cells and only the first, in «Наименование», is reported: one
    // description per row.
    QTest::newRow("DEL and a C1 control, the first of a row named")
        << allHeadings + "a;b\x7F;c;d;e;f\r\na;b;c;d;e\xC2\x85;f\r\nx\x1F;y\x01;;;;\r\n"
        << QStringList{u"строка 2: управляющий символ U+007F в столбце «Тип»"_s,
                       u"строка 3: управляющий символ U+0085 в столбце «Адрес»"_s,
                       u"строка 4: управляющий символ U+001F в столбце «Наименование»"_s}
        << qint64(3);
    // The mark says UTF-8: a byte that is not is damage, not a letter.
    QTest::newRow("the mark, then a byte that is not UTF-8")
        << "\xEF\xBB\xBF"_ba + allHeadings + "Общество \xB9 1;;;;;\r\n"
        << QStringList{u"строка 2: байт 0xB9 не читается как UTF-8, хотя файл начинается с метки UTF-8"_s} << qint64(1);
    // With the mark present, a bad byte on the second text line of a quoted value is named by both
    // its row and its text line, like other problems.
    QTest::newRow("the mark, then Windows-1251 after a quoted line break")
        << "\xEF\xBB\xBFНаименование;Тип\r\n\"Союз\r\nармян\";\xCE\xE1\xF9\xE5\xF1\xF2\xE2\xEE\r\n"_ba
        << QStringList{u"строка 2 (строка текста 3): байт 0xCE не читается как UTF-8, хотя файл начинается с "
                       "метки UTF-8"_s}
        << qint64(1);
    // A problem in the heading line is reported as a line problem of row 1, while headerProblem
    // stays empty.
    QTest::newRow("a problem in the headings")
        << "Наименование;\"Тип\" ;Город\na;b;c\n"_ba << QStringList{u"строка 1: текст после закрывающей кавычки"_s}
        << qint64(1);

    QByteArray many = "Наименование;Тип\n"_ba;
    QStringList firstTen;
    for (int line = 2; line <= 13; ++line) {
        many += "ok;ok\nbad\n";
        // Only ten descriptions are expected, while lineProblemCount must still reach 12.
        if (firstTen.size() < 10)
            firstTen.append(u"строка %1: 1 поле вместо 2"_s.arg(2 * line - 1));
    }
    QTest::newRow("ten kept of twelve") << many << firstTen << qint64(12);
}

// Seeds a row with a name and a type so it can be seen untouched after the refused store; store is
// called anyway and must add nothing.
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

// Four records held beforehand, one inserted with its name alone so its other columns are NULL;
// the file then tests which differences make a row new.
void CatalogueImportTest::rowsTheCatalogueHoldsAreSkipped()
{
    Catalogue catalogue;
    catalogue.file.insert({u"Союз"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира"_s, u"армяне"_s});
    catalogue.file.insert({u"Без полей"_s}); // the others NULL
    catalogue.file.insert({u"=1+1"_s, u""_s, u""_s, u""_s, u""_s, u""_s});
    catalogue.file.insert({u"ab"_s, u""_s, u""_s, u""_s, u""_s, u""_s});
    const Rows before = catalogue.rows();

    const QByteArray file = allHeadings
                            + "Союз;Общество;Петров;Москва;ул. Мира;армяне\r\n"  // held
                              "Без полей;;;;;\r\n"                               // held, NULL as empty
                              "'=1+1;;;;;\r\n"                                   // held, once unguarded
                              "Союз;Общество;Петров;Москва;ул. Мира;армяне \r\n" // a space more
                              "a;b;;;;\r\n"                                      // "ab" split in two
                              "Новый;;;;;\r\n"
                              "Новый;;;;;\r\n"; // twice in the file: once in
    CatalogueImport import(file);
    const CatalogueImport::Check check = import.check(catalogue.db);
    QVERIFY(check.canStore());
    // Rows 1 to 3 match held records, so rowsRepeated is 3; the second «Новый» repeats the first,
    // so rowsRepeatedInFile is 1; «армяне », the split «a»/«b» and the first «Новый» remain, 3 to
    // add.
    QCOMPARE(check.rowsRepeated, qint64(3));
    QCOMPARE(check.rowsRepeatedInFile, qint64(1));
    QCOMPARE(check.rowsToAdd, qint64(3));
    const CatalogueImport::StoreResult result = import.store(catalogue.db);
    QVERIFY2(result.ok, qPrintable(result.errorText));
    QCOMPARE(result.rowsAdded, qint64(3));
    // The added rows follow the held ones in file order, and the trailing space of «армяне » is
    // kept, as setTrimEdgeSpaces is not called here.
    Rows expected = before;
    expected.push_back({u"Союз"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира"_s, u"армяне "_s});
    expected.push_back({u"a"_s, u"b"_s, u""_s, u""_s, u""_s, u""_s});
    expected.push_back({u"Новый"_s, u""_s, u""_s, u""_s, u""_s, u""_s});
    QCOMPARE(catalogue.rows(), expected);

    // The same file again: every row is held now.
    CatalogueImport again(file);
    // Now the catalogue holds «Новый», so its second copy counts against the catalogue rather than
    // the file: all 7 rows are repeated and 0 repeat within the file.
    const CatalogueImport::Check checkedAgain = again.check(catalogue.db);
    QCOMPARE(checkedAgain.rowsRepeated, qint64(7));
    QCOMPARE(checkedAgain.rowsRepeatedInFile, qint64(0));
    QCOMPARE(checkedAgain.rowsToAdd, qint64(0));
    // A store with nothing to add reports 0 rows and leaves the table as it was.
    QCOMPARE(again.store(catalogue.db).rowsAdded, qint64(0));
    QCOMPARE(catalogue.rows(), expected);
}

// Each case stores one record by raw SQL, then imports one row and says whether the check should
// count it as already held.
void CatalogueImportTest::recordsAreComparedAsTheListShowsThem_data()
{
    QTest::addColumn<QByteArray>("stored"); // the record's six values as SQL
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<bool>("repeated");
    // The city is inserted as a blob literal cast to text, which lets it hold bytes a quoted SQL
    // string literal could not carry.
    const QByteArray nulInside = "'Клуб',NULL,NULL,cast(X'4E00554C' as text),NULL,NULL";
    const QByteArray windows1251 = "'Клуб',NULL,NULL,cast(X'CAE0E7E0EDFC' as text),NULL,NULL";
    // The list shows a value up to its NUL, and none of one that is not UTF-8.
    QTest::newRow("a NUL inside a city") << nulInside << "Клуб;;;N;;"_ba << true;
    QTest::newRow("the bytes past the NUL") << nulInside << "Клуб;;;NUL;;"_ba << false;
    QTest::newRow("a city in Windows-1251") << windows1251 << "Клуб;;;;;"_ba << true;
    QTest::newRow("a city in Windows-1251, read") << windows1251 << "Клуб;;;Казань;;"_ba << false;
    // An address stored as the integer 42 still matches the text «42» in the file.
    QTest::newRow("a number stored as a number") << "'Клуб',NULL,NULL,NULL,42,NULL"_ba
                                                 << "Клуб;;;;42;"_ba << true;
}

// Uses exec rather than file.insert, which is given strings elsewhere, because these values need
// NULL, a blob cast and a bare number.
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

// Rows under a two-column heading, the name and type expected to be added joined by «|», and the
// counts of rows repeating an earlier file row and rows repeating the seeded «Союз», «Общество».
void CatalogueImportTest::rowsRepeatingAnEarlierRowAreSkipped_data()
{
    QTest::addColumn<QByteArray>("rows"); // under «Наименование;Тип»
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<qint64>("repeatedInFile");
    QTest::addColumn<qint64>("repeated"); // of the catalogue's «Союз», «Общество»

    QTest::newRow("the same row twice") << "Новый;x\r\nНовый;x\r\n"_ba << QStringList{u"Новый|x"_s} << qint64(1)
                                        << qint64(0);
    QTest::newRow("three times among others")
        << "A;1\nB;2\nA;1\nC;3\nA;1\n"_ba << QStringList{u"A|1"_s, u"B|2"_s, u"C|3"_s} << qint64(2) << qint64(0);
    QTest::newRow("alike but in one column")
        << "A;1\nA;2\n"_ba << QStringList{u"A|1"_s, u"A|2"_s} << qint64(0) << qint64(0);
    // Quoting is undone before comparing, so «"Дом"» and «Дом» are one value.
    QTest::newRow("quoted and not") << "\"Дом\";x\nДом;x\n"_ba << QStringList{u"Дом|x"_s} << qint64(1) << qint64(0);
    QTest::newRow("doubled quotes") << "\"Дом \"\"Мир\"\"\";x\n\"Дом \"\"Мир\"\"\";x\n"_ba
                                    << QStringList{u"Дом \"Мир\"|x"_s} << qint64(1) << qint64(0);
    QTest::newRow("a line break inside") << "\"a\r\nb\";x\n\"a\r\nb\";x\n"_ba << QStringList{u"a\r\nb|x"_s} << qint64(1)
                                         << qint64(0);
    // The apostrophe guarding a formula is removed, so the guarded and bare «=1+1» are one value,
    // stored without the apostrophe.
    QTest::newRow("a guarded formula, then the same bare")
        << "'=1+1;x\n=1+1;x\n"_ba << QStringList{u"=1+1|x"_s} << qint64(1) << qint64(0);
    // Both copies match the catalogue, so both count as repeated of it and neither as repeated
    // within the file: 2 and 0.
    QTest::newRow("a record of the catalogue twice")
        << "Союз;Общество\nСоюз;Общество\n"_ba << QStringList() << qint64(0) << qint64(2);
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
    // id > 1 leaves out the record the test inserted before the import, so only imported rows are
    // compared, in insertion order.
    for (const QStringList &row : catalogue.file.rows("select name, type from org where id > 1 order by id"))
        stored.append(row.join(u'|'));
    QCOMPARE(stored, added);
}

// Another program reads the catalogue and keeps its read open a moment: until
// the import waits for it (a new read is refused then, as the import has
// claimed the file for its commit), or until the import is done.
void CatalogueImportTest::aLockHeldAMomentIsWaitedFor()
{
    // The check runs before the reader starts, so the wait under test belongs to store.
    Catalogue catalogue;
    CatalogueImport import(fileOfRows(3));
    QVERIFY(import.check(catalogue.db).canStore());

    // The path is taken as UTF-8 bytes, the form sqlite3_open_v2 expects for a file name.
    const QByteArray path = catalogue.folder.filePath(u"database.db"_s).toUtf8();
    // Set once the reader's read is open; the main thread waits on it so store cannot start before
    // the lock exists.
    std::promise<void> reading;
    std::atomic<bool> importDone = false;
    std::atomic<bool> importWaited = false;
    // Two raw SQLite connections: reader keeps a read transaction open, and prober tries a fresh
    // read every 5 ms to notice when the import has begun its commit.
    std::thread otherProgram([&] {
        sqlite3 *reader = nullptr;
        sqlite3 *prober = nullptr;
        sqlite3_open_v2(path.constData(), &reader, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_open_v2(path.constData(), &prober, SQLITE_OPEN_READWRITE, nullptr);
        // begin alone takes no lock in SQLite; the select inside the open transaction is what
        // makes reader hold a read lock until commit.
        sqlite3_exec(reader, "begin; select count(*) from org;", nullptr, nullptr, nullptr);
        reading.set_value();
        while (!importDone) {
            // A busy answer to a new read is taken as the sign the import is waiting to commit;
            // the loop also ends once the main thread flags the import done, so the thread leaves
            // even if no busy answer comes.
            if (sqlite3_exec(prober, "select count(*) from org;", nullptr, nullptr, nullptr) == SQLITE_BUSY) {
                importWaited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Ending the read releases the lock the import is waiting on, which lets its commit go
        // through.
        sqlite3_exec(reader, "commit;", nullptr, nullptr, nullptr);
        sqlite3_close(prober);
        sqlite3_close(reader);
    });
    reading.get_future().wait();
    const CatalogueImport::StoreResult result = import.store(catalogue.db);
    // Set after store returns, so a store that never waited still lets the thread leave its loop;
    // importWaited then stays false and the check below fails.
    importDone = true;
    otherProgram.join();
    QVERIFY2(result.ok, qPrintable(result.errorText));
    // Shows the store met the reader's lock and waited rather than finishing before it.
    QVERIFY(importWaited);
    QCOMPARE(catalogue.rows().size(), std::size_t(3));
}

void CatalogueImportTest::writtenFileImportsExactly()
{
    // Sixteen values that test the writer: a leading =, +, - and @, tab and CR, apostrophes,
    // quotes, the separator, a comma, an embedded line break, edge spaces, an emoji and an empty
    // value.
    const QStringList values = {
        u"=1+1"_s,
        u"+7 999"_s,
        u"-5"_s,
        u"@x"_s,
        u"\tx"_s,
        u"\rx"_s,
        u"'=x"_s,
        u"'x"_s,
        u"'"_s,
        u"\"Дружба\""_s,
        u"a;b"_s,
        u"ул. Мира, 1"_s,
        u"строка\r\nвторая"_s,
        u"  пробелы  "_s,
        u"😀"_s,
        u""_s,
    };
    // The buffer starts with csv::byteOrderMark, so the import reads the file as UTF-8.
    std::string buffer(tarmelon::csv::byteOrderMark);
    // chopped(2) drops the heading line's trailing CR LF before splitting on ';', so the headings
    // go through the same writer as the rows.
    appendRecord(buffer, allHeadings.chopped(2).split(';'));
    Rows expected;
    // Row i takes values i to i+5, wrapping modulo 16, so row 15 holds values 15, 0, 1, 2, 3, 4,
    // and each value lands once in each of the six columns across the 16 rows.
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
    // Every value must come back exactly, so the import has to undo whatever the writer did to
    // each value.
    QCOMPARE(catalogue.rows(), expected);
}

void CatalogueImportTest::failureWhileStoringLeavesNothing()
{
    Catalogue catalogue;
    catalogue.file.insert({u"Прежняя"_s});
    // The trigger aborts an insert once org has 3 rows: with one prior row the first two imported
    // rows bring it to 3, so the third insert fails part way through 5.
    catalogue.file.exec("create trigger third before insert on org when (select count(*) from org) = 3 "
                        "begin select raise(abort, 'третья запись отклонена'); end;");
    const Rows before = catalogue.rows();
    CatalogueImport import(fileOfRows(5));
    QVERIFY(import.check(catalogue.db).canStore());
    const CatalogueImport::StoreResult result = import.store(catalogue.db);
    QVERIFY(!result.ok);
    QVERIFY(!result.cancelled);
    // The trigger's raise message reaches errorText unchanged.
    QCOMPARE(result.errorText, u"третья запись отклонена"_s);
    // rowsAdded is 0 and the table equals the snapshot, so the two rows already inserted were
    // undone with the rest.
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
    // Progress returns false to cancel; this one stops once done reaches 2000. In store progress
    // is asked at 1000 and 2000 rows, so 1000 goes on and 2000 cancels with rows already written;
    // in the check it is asked with byte offsets, and the test expects the check to cancel.
    const tarmelon::Progress stop = [](qint64 done, qint64) { return done < 2000; };
    CatalogueImport import(fileOfRows(2500));
    // A default-constructed Progress is passed when only the store is to be cancelled.
    const CatalogueImport::Check check = import.check(catalogue.db, duringCheck ? stop : tarmelon::Progress());
    QCOMPARE(check.cancelled, duringCheck);
    QCOMPARE(check.canStore(), !duringCheck);
    // After a cancelled check the store is refused, not cancelled, so cancelled is false there;
    // after a full check it is cancelled part way.
    const CatalogueImport::StoreResult result = import.store(catalogue.db, stop);
    QVERIFY(!result.ok);
    QCOMPARE(result.cancelled, !duringCheck);
    // Either way nothing stays written, and the begin; commit below shows no transaction was left
    // open.
    QCOMPARE(result.rowsAdded, qint64(0));
    QCOMPARE(catalogue.rows(), before);
    QVERIFY(catalogue.db.exec("begin; commit;", nullptr, nullptr).ok());
}

void CatalogueImportTest::progressIsAskedAsItGoes()
{
    Catalogue catalogue;
    const QByteArray file = fileOfRows(2500);
    std::vector<std::pair<qint64, qint64>> asked;
    // Records every call and answers true so nothing is cancelled.
    const tarmelon::Progress record = [&asked](qint64 done, qint64 total) {
        asked.emplace_back(done, total);
        return true;
    };
    CatalogueImport import(file);
    QVERIFY(import.check(catalogue.db, record).canStore());
    // The check asks twice for this file, with done as a byte offset: each larger than the last
    // and below the file's size, with total the file's size.
    QCOMPARE(asked.size(), std::size_t(2));
    for (std::size_t i = 0; i < asked.size(); ++i) {
        QCOMPARE(asked[i].second, qint64(file.size()));
        QVERIFY(asked[i].first > (i == 0 ? 0 : asked[i - 1].first));
        QVERIFY(asked[i].first < qint64(file.size()));
    }
    asked.clear();
    QVERIFY(import.store(catalogue.db, record).ok);
    // The store counts rows, not bytes: it asks at 1000 and 2000 of 2500 and not at the end.
    QCOMPARE(asked, (std::vector<std::pair<qint64, qint64>>{{1000, 2500}, {2000, 2500}}));
}

void CatalogueImportTest::catalogueFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("beforeCheck");
    QTest::addColumn<QString>("errorText");
    // SQLite's message for the missing table is passed through as the check's databaseError.
    QTest::newRow("no org table") << u"no org"_s << true << u"no such table: org"_s;
    // The lock taken before the check makes the check itself fail with SQLite's busy text.
    QTest::newRow("locked while checking") << u"locked"_s << true << u"database is locked"_s;
    // Locked only after a clean check: the store waits and then gives this message, which names a
    // 5-second limit.
    QTest::newRow("locked after the check")
        << u"locked"_s << false
        << u"Каталог занят другой программой дольше 5 секунд; ничего не записано. Попробуйте ещё раз."_s;
}

void CatalogueImportTest::catalogueFaults()
{
    QFETCH(QString, fault);
    QFETCH(bool, beforeCheck);
    QFETCH(QString, errorText);
    // Only the «no org» case builds the catalogue without the table.
    Catalogue catalogue(fault != u"no org"_s);
    // Another connection, as another program would hold it.
    std::unique_ptr<CatalogueFile> other;
    // other is held outside the lambda, so its exclusive transaction with an uncommitted row stays
    // open until the rollback below.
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
    // Rolling back the other connection's row and finding an empty table shows the import wrote
    // nothing either.
    other->exec("rollback;");
    QCOMPARE(catalogue.rows(), Rows());
}

void CatalogueImportTest::storeOnlyOnceAfterACleanCheck()
{
    Catalogue catalogue;
    CatalogueImport import(fileOfRows(2));
    // A store before any check is refused with some error text and writes nothing.
    const CatalogueImport::StoreResult unchecked = import.store(catalogue.db);
    QVERIFY(!unchecked.ok);
    QVERIFY(!unchecked.errorText.isEmpty());
    QCOMPARE(catalogue.rows(), Rows());

    QVERIFY(import.check(catalogue.db).canStore());
    QVERIFY(import.store(catalogue.db).ok);
    // A second store on the same import is refused, so the two rows are not written twice.
    QVERIFY(!import.store(catalogue.db).ok);
    QCOMPARE(catalogue.rows().size(), std::size_t(2));
}

// headingRow is the spreadsheet row of the headings, counting a record with a quoted break as one
// row and a blank line as one row.
void CatalogueImportTest::headingsBelowATitle_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("headingRow");
    QTest::addColumn<Rows>("stored");
    QTest::newRow("in the first row") << "Наименование\nДом\n"_ba << qint64(1)
                                      << Rows{{u"Дом"_s, u""_s, u""_s, u""_s, u""_s, u""_s}};
    QTest::newRow("below a title and a blank line, a quoted break in the title")
        << "\"Список\r\nорганизаций\";;\r\n\r\nНаименование;Город\r\nДом;Уфа\r\n"_ba << qint64(3)
        << Rows{{u"Дом"_s, u""_s, u""_s, u"Уфа"_s, u""_s, u""_s}};
    // The first row holds other headings but not the name, so the search moves on to row 2, where
    // «Наименование» appears; the title row is not stored.
    QTest::newRow("the name as a value below other headings")
        << "Союз;Тип\nНаименование;x\nДом;y\n"_ba << qint64(2) << Rows{{u"Дом"_s, u""_s, u""_s, u""_s, u""_s, u""_s}};
    // Nine heading-like rows put the headings at row 10, the last one searched, one short of the
    // failing case in headerProblems_data.
    QByteArray tenth;
    for (int row = 1; row <= 9; ++row)
        tenth += "Заголовок " + QByteArray::number(row) + "\n";
    QTest::newRow("in the tenth row") << tenth + "наименование\nДом\n"
                                      << qint64(10) << Rows{{u"Дом"_s, u""_s, u""_s, u""_s, u""_s, u""_s}};
}

void CatalogueImportTest::headingsBelowATitle()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, headingRow);
    QFETCH(Rows, stored);
    Catalogue catalogue;
    CatalogueImport import(file);
    const CatalogueImport::Check check = import.check(catalogue.db);
    QVERIFY2(check.canStore(), qPrintable(check.headerProblem + descriptionsOf(check).join(u'\n')));
    QCOMPARE(check.headingRow, headingRow);
    QVERIFY(import.store(catalogue.db).ok);
    QCOMPARE(catalogue.rows(), stored);
}

// A spreadsheet shows a record a row, a blank line an empty row, and keeps a
// quoted line break in its cell; the text line is named where it differs.
void CatalogueImportTest::problemsNamedByTheRowASpreadsheetShows_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("descriptions");
    QTest::newRow("below two values of two lines") << "Наименование;Тип\n\"a\nb\";c\n\"d\r\ne\";f\nx;y;z\n"_ba
                                                   << QStringList{u"строка 4 (строка текста 6): 3 поля вместо 2"_s};
    // Here a blank line and a line holding only a separator are rows 2 and 3, so the bad line is
    // row 4.
    QTest::newRow("blank lines and separators only count as rows")
        << "Наименование;Тип\n\n;\na;b;c\n"_ba << QStringList{u"строка 4: 3 поля вместо 2"_s};
    // The title above the headings is counted, putting the headings at row 2 and the bad line at
    // row 3.
    QTest::newRow("below a title") << "Список\nНаименование;Тип\na;b;c\n"_ba
                                   << QStringList{u"строка 3: 3 поля вместо 2"_s};
    QTest::newRow("a control character on the second line of a value")
        << "Наименование;Тип\n\"a\nb\";c\nd;\"e\nf\x01\"\n"_ba
        << QStringList{u"строка 3 (строка текста 5): управляющий символ U+0001 в столбце «Тип»"_s};
}

void CatalogueImportTest::problemsNamedByTheRowASpreadsheetShows()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, descriptions);
    Catalogue catalogue;
    CatalogueImport import(file);
    const CatalogueImport::Check check = import.check(catalogue.db);
    QCOMPARE(descriptionsOf(check), descriptions);
}

// Cases for the two warnings, question marks in a letter's place and spaces at a value's edge;
// lostLetters and edgeSpaces list the rows reported, while edgeSpaceCount counts all of them.
void CatalogueImportTest::warnings_data()
{
    QTest::addColumn<QByteArray>("rows"); // under «Наименование;Город»
    QTest::addColumn<bool>("trim");
    QTest::addColumn<QList<qint64>>("lostLetters"); // the rows named
    QTest::addColumn<QList<qint64>>("edgeSpaces");
    QTest::addColumn<qint64>("edgeSpaceCount");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<qint64>("repeated"); // of the catalogue's «Прежняя», «Уфа»
    QTest::addColumn<qint64>("repeatedInFile");

    // Rows 2, 4 and 5 are flagged: a ? at a word's start, a value of only ?, and a ? between
    // letters; in «Что? Где?» each ? follows a word and is not flagged.
    QTest::newRow("a question mark in a letter's place, not after a word")
        << "?мет;Казань\nЧто? Где?;Уфа\n???;Уфа\nАр?ен;Уфа\n"_ba << true << QList<qint64>{2, 4, 5} << QList<qint64>{}
        << qint64(0) << QStringList{u"?мет|Казань"_s, u"Что? Где?|Уфа"_s, u"???|Уфа"_s, u"Ар?ен|Уфа"_s} << qint64(0)
        << qint64(0);
    // Row 2 ends in a space and row 3 has edge whitespace on both values; trimmed, all three read
    // «Дом», «Санкт-Петербург», so one is added and 2 repeat it.
    QTest::newRow("edge spaces trimmed: one city, a row repeated")
        << "Дом;Санкт-Петербург \n Дом\t;\xC2\xA0Санкт-Петербург\nДом;Санкт-Петербург\n"_ba << true << QList<qint64>{}
        << QList<qint64>{2, 3} << qint64(2) << QStringList{u"Дом|Санкт-Петербург"_s} << qint64(0) << qint64(2);
    // Without trimming the same rows are still reported, but all three are stored as they are,
    // spaces kept.
    QTest::newRow("edge spaces kept")
        << "Дом;Санкт-Петербург \n Дом\t;\xC2\xA0Санкт-Петербург\nДом;Санкт-Петербург\n"_ba << false << QList<qint64>{}
        << QList<qint64>{2, 3} << qint64(2)
        << QStringList{u"Дом|Санкт-Петербург "_s, u" Дом\t|\u00A0Санкт-Петербург"_s, u"Дом|Санкт-Петербург"_s}
        << qint64(0) << qint64(0);
    // Trimming comes before the comparison with the catalogue, so «Прежняя » matches the seeded
    // record.
    QTest::newRow("a trimmed row repeats the catalogue")
        << "Прежняя ;Уфа\n"_ba << true << QList<qint64>{} << QList<qint64>{2} << qint64(1) << QStringList{} << qint64(1)
        << qint64(0);
    // All 7 rows have a leading space and edgeSpaceCount is 7, but only the first five, rows 2 to
    // 6, are named.
    QTest::newRow("a few rows named of many")
        << " a;\n b;\n c;\n d;\n e;\n f;\n g;\n"_ba << true << QList<qint64>{} << QList<qint64>{2, 3, 4, 5, 6}
        << qint64(7) << QStringList{u"a|"_s, u"b|"_s, u"c|"_s, u"d|"_s, u"e|"_s, u"f|"_s, u"g|"_s} << qint64(0)
        << qint64(0);
    // Doubled spaces inside a value are no edge and are kept.
    QTest::newRow("spaces inside a value are no edge")
        << "Дом  дружбы;Нижний Новгород\n"_ba << true << QList<qint64>{} << QList<qint64>{} << qint64(0)
        << QStringList{u"Дом  дружбы|Нижний Новгород"_s} << qint64(0) << qint64(0);
}

// setTrimEdgeSpaces is called before check, as the check's counts and rowsToAdd already depend on
// it.
void CatalogueImportTest::warnings()
{
    QFETCH(QByteArray, rows);
    QFETCH(bool, trim);
    QFETCH(QList<qint64>, lostLetters);
    QFETCH(QList<qint64>, edgeSpaces);
    QFETCH(qint64, edgeSpaceCount);
    QFETCH(QStringList, added);
    QFETCH(qint64, repeated);
    QFETCH(qint64, repeatedInFile);
    Catalogue catalogue;
    catalogue.file.insert({u"Прежняя"_s, u""_s, u""_s, u"Уфа"_s, u""_s, u""_s});
    CatalogueImport import("Наименование;Город\n" + rows);
    import.setTrimEdgeSpaces(trim);
    const CatalogueImport::Check check = import.check(catalogue.db);
    QVERIFY(check.canStore());
    QCOMPARE(QList<qint64>(check.lostLetters.rows.begin(), check.lostLetters.rows.end()), lostLetters);
    QCOMPARE(check.lostLetters.count, qint64(lostLetters.size()));
    QCOMPARE(QList<qint64>(check.edgeSpaces.rows.begin(), check.edgeSpaces.rows.end()), edgeSpaces);
    QCOMPARE(check.edgeSpaces.count, edgeSpaceCount);
    QCOMPARE(check.rowsRepeated, repeated);
    QCOMPARE(check.rowsRepeatedInFile, repeatedInFile);
    QCOMPARE(check.rowsToAdd, qint64(added.size()));
    QVERIFY(import.store(catalogue.db).ok);
    QStringList stored;
    for (const QStringList &row : catalogue.file.rows("select name, city from org where id > 1 order by id"))
        stored.append(row.join(u'|'));
    QCOMPARE(stored, added);
}

void CatalogueImportTest::firstRowsShownAsTheyWillBeStored()
{
    Catalogue catalogue;
    catalogue.file.insert({u"Прежняя"_s, u""_s, u""_s, u"Уфа"_s, u""_s, u""_s});
    // A title in row 1 puts the headings at row 2; «Телефон» is unknown, the name is the second
    // cell and the city the first.
    CatalogueImport import("Список\nГород;Наименование;Телефон\n"
                           "Уфа;Прежняя;1\nУфа ;'=1+1;2\nКазань;Дом;3\nУфа;'=1+1;4\nОмск;В;5\nТула;Г;6\nОрёл;Д;7\n"_ba);
    import.setTrimEdgeSpaces(true);
    const CatalogueImport::Check check = import.check(catalogue.db);
    QCOMPARE(check.headingRow, qint64(2));
    // cellOfColumn gives, in org's column order, the cell index of each column in a file row, -1
    // where the file has none: name in cell 1, city in cell 0.
    QCOMPARE(check.cellOfColumn, (std::array<qsizetype, 6>{1, -1, -1, 0, -1, -1}));
    QCOMPARE(check.unknownColumns, QStringList{u"Телефон"_s});
    std::vector<CatalogueImport::ShownRow> expected;
    // Only rows to be added are shown: «Прежняя» in Уфа is held, and the second «=1+1» repeats the
    // first once «Уфа » is trimmed and the apostrophe dropped, leaving five rows in file order.
    for (const auto &[name, city] : {std::pair(u"=1+1"_s, u"Уфа"_s),
                                     {u"Дом"_s, u"Казань"_s},
                                     {u"В"_s, u"Омск"_s},
                                     {u"Г"_s, u"Тула"_s},
                                     {u"Д"_s, u"Орёл"_s}})
        expected.push_back({name, u""_s, u""_s, city, u""_s, u""_s});
    QCOMPARE(check.firstRows.size(), expected.size());
    QVERIFY(check.firstRows == expected);
}

// Another program adds one of the rows between the check and the store: the
// store finds it in the catalogue and leaves it out.
void CatalogueImportTest::rowsAnotherProgramAddedMeanwhileAreNotAddedTwice()
{
    Catalogue catalogue;
    CatalogueImport import(fileOfRows(3));
    // The check sees 3 rows to add; the row inserted after it is «Союз 1», the second of
    // fileOfRows(3).
    QCOMPARE(import.check(catalogue.db).rowsToAdd, qint64(3));
    // A temporary CatalogueFile opens its own connection, inserts the row and is gone at the end
    // of the statement.
    CatalogueFile(catalogue.folder.filePath(u"database.db"_s))
        .insert({u"Союз 1"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира"_s, u"армяне"_s});
    const CatalogueImport::StoreResult result = import.store(catalogue.db);
    QVERIFY2(result.ok, qPrintable(result.errorText));
    // The store compares against the catalogue again: 2 added, 1 counted as added meanwhile, and
    // the sorted names show «Союз 1» only once.
    QCOMPARE(result.rowsAdded, qint64(2));
    QCOMPARE(result.rowsAddedMeanwhile, qint64(1));
    QStringList names;
    for (const QStringList &row : catalogue.file.rows("select name from org order by name"))
        names.append(row.join(u'|'));
    QCOMPARE(names, (QStringList{u"Союз 0"_s, u"Союз 1"_s, u"Союз 2"_s}));
}

void CatalogueImportTest::storedWithinTheCallersTransaction_data()
{
    QTest::addColumn<bool>("commit");
    QTest::newRow("committed by the caller") << true;
    QTest::newRow("rolled back by the caller") << false;
}

void CatalogueImportTest::storedWithinTheCallersTransaction()
{
    QFETCH(bool, commit);
    Catalogue catalogue;
    CatalogueImport import(fileOfRows(2));
    QVERIFY(import.check(catalogue.db).canStore());
    {
        // The caller opens the write transaction and adds its own row before the import stores
        // inside it.
        tarmelon::WriteTransaction transaction(catalogue.db);
        QVERIFY(transaction.isOpen());
        QVERIFY(catalogue.db.exec("insert into org(name) values('рядом');", nullptr, nullptr).ok());
        // storeWithin writes into the caller's transaction, leaving it to the caller whether those
        // rows stay.
        const CatalogueImport::StoreResult result = import.storeWithin(transaction, catalogue.db);
        QVERIFY2(result.ok, qPrintable(result.errorText));
        QCOMPARE(result.rowsAdded, qint64(2));
        // Without commit the transaction goes out of scope at the closing brace, and the test
        // expects everything in it, its own row and the import's two, to be gone.
        if (commit)
            QVERIFY(transaction.commit());
    }
    // 3 is the caller's row plus the two imported rows.
    QCOMPARE(catalogue.rows().size(), std::size_t(commit ? 3 : 0));
}

// Builds a main() that runs CatalogueImportTest without a GUI application; the moc include
// compiles the meta-object code Q_OBJECT needs for a class defined in this .cpp.
QTEST_GUILESS_MAIN(CatalogueImportTest)
#include "tst_catalogueimport.moc"
