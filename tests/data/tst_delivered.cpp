// SPDX-License-Identifier: GPL-3.0-or-later
// The delivered files: the nationality list as its users keep it, and a
// catalogue whose every nationality the search window's list can find.
#include "core/NationalityList.h"
#include "support/core/Catalogue.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// The delivered list, decoded on its own here so that a fault of the
// conversion cannot hide behind the same fault in the program's reader.
QStringList deliveredLines()
{
    // Reads the list with its own decoder rather than the program's reader, so that the same
    // conversion fault on both sides cannot make them agree.
    QByteArray bytes = contents(QString::fromUtf8(DELIVERED_LIST));
    // Only one final CRLF is cut, so the split yields no empty last item: "А\r\nБ\r\n" becomes
    // "А\r\nБ" and then ["А", "Б"]. A blank line before the end would still come out as "", which
    // listLinesAreClean rejects.
    if (bytes.endsWith("\r\n"))
        bytes.chop(2);
    QStringDecoder decoder("windows-1251");
    const QString text = decoder.decode(bytes);
    return text.split(u"\r\n"_s);
}

// Collects the first cell of each returned row, so repeated values collapse into one entry, and a
// row with no cells adds an empty string.
QSet<QString> column(CatalogueFile &catalogue, const QByteArray &query)
{
    QSet<QString> values;
    for (const QStringList &row : catalogue.rows(query))
        values.insert(row.value(0));
    return values;
}

} // namespace

class DeliveredTest : public QObject
{
    Q_OBJECT

private slots:
    void listIsWindows1251WithCrLf();
    void listMatchesItsSource();
    void programReadsTheListAsWritten();
    void listLinesAreClean();
    void catalogueHasTheProgramsTable();
    void everyNationalityIsALineOfTheList();
    void referenceTableHoldsWhatIsUsed_data();
    void referenceTableHoldsWhatIsUsed();
    void catalogueHoldsTheEdges_data();
    void catalogueHoldsTheEdges();
    void catalogueIsASensibleSize();
};

void DeliveredTest::listIsWindows1251WithCrLf()
{
    const QByteArray bytes = contents(QString::fromUtf8(DELIVERED_LIST));
    QVERIFY(!bytes.isEmpty());
    QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), "a byte-order mark would become part of the first line");
    QVERIFY(bytes.endsWith("\r\n"));
    QVERIFY(!bytes.contains('\0'));
    // The two checks together forbid a lone LF and a lone CR, including a CR as the very last
    // byte. They do not stop at the first fault.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            QVERIFY2(i > 0 && bytes[i - 1] == '\r', "an LF without its CR");
        if (bytes[i] == '\r')
            QVERIFY2(i + 1 < bytes.size() && bytes[i + 1] == '\n', "a CR without its LF");
    }
    // "ё" is 0xB8 in Windows-1251; in UTF-8 it would be 0xD1 0x91.
    QVERIFY(bytes.contains('\xB8'));
    QStringDecoder decoder("windows-1251");
    QVERIFY(decoder.isValid());
    (void)decoder.decode(bytes);
    // The decoder reports an error for bytes that have no character in the code page, so this
    // catches bytes outside Windows-1251.
    QVERIFY(!decoder.hasError());
}

void DeliveredTest::listMatchesItsSource()
{
    // The source file is UTF-8 with LF endings. The empty item after its final newline is dropped
    // so that it compares item for item with deliveredLines.
    QStringList source = QString::fromUtf8(contents(QString::fromUtf8(LIST_SOURCE))).split(u'\n');
    if (source.last().isEmpty())
        source.removeLast();
    QCOMPARE(deliveredLines(), source);
}

void DeliveredTest::programReadsTheListAsWritten()
{
    // The program's reader must give the same lines as the independent decoding above, with no
    // empty trailing item and no stray CR.
    QCOMPARE(tarmelon::readNationalityList(QString::fromUtf8(DELIVERED_LIST)), deliveredLines());
}

void DeliveredTest::listLinesAreClean()
{
    const QStringList lines = deliveredLines();
    QVERIFY2(lines.size() >= 50, qPrintable(u"only %1 nationalities"_s.arg(lines.size())));
    QSet<QString> seen;
    for (const QString &line : lines) {
        QVERIFY2(!line.isEmpty(), "an empty line becomes an empty item");
        // A line with a space at either end fails, even though it is not empty.
        QVERIFY2(line == line.trimmed(), qPrintable(u"spaces around \"%1\" would be compared too"_s.arg(line)));
        QVERIFY2(!seen.contains(line), qPrintable(u"\"%1\" twice"_s.arg(line)));
        seen.insert(line);
    }
}

void DeliveredTest::catalogueHasTheProgramsTable()
{
    CatalogueFile catalogue(QString::fromUtf8(DELIVERED_CATALOGUE));
    // The engine keeps a table statement without its "if not exists". Written
    // out here, not taken from the program: this test is the yardstick that
    // the delivered file and the program's statement agree.
    const QString expected =
        u"CREATE TABLE org(`id` integer primary key autoincrement, `name` varchar(128), `type` varchar(128), "
        "`director` varchar(128), `city` varchar(128), `address` varchar(128), `etn` varchar(128))"_s;
    const auto rows = catalogue.rows("select sql from sqlite_master where type='table' and name='org'");
    // Exactly one row must come back: no row means the table is missing, and the name is looked up
    // only among tables.
    QCOMPARE(rows.size(), std::size_t{1});
    QCOMPARE(rows[0].value(0), expected);
}

void DeliveredTest::everyNationalityIsALineOfTheList()
{
    CatalogueFile catalogue(QString::fromUtf8(DELIVERED_CATALOGUE));
    const QStringList lines = deliveredLines();
    // A NULL nationality comes back as the text '<NULL>', which no list line matches, so it fails
    // here instead of passing silently.
    const QSet<QString> used = column(catalogue, "select ifnull(etn, '<NULL>') from org");
    QVERIFY(!used.isEmpty());
    for (const QString &etn : used)
        QVERIFY2(lines.contains(etn), qPrintable(u"\"%1\" is not a line of the list"_s.arg(etn)));
}

void DeliveredTest::referenceTableHoldsWhatIsUsed_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("used");
    // A record without a type has no category to list.
    QTest::newRow("cities") << QByteArray("city") << QByteArray("select city from org");
    // The empty type is left out. catalogueHoldsTheEdges requires a record with an empty type, so
    // without this filter the reference table would have to list an empty category.
    QTest::newRow("categories") << QByteArray("cat") << QByteArray("select type from org where type <> ''");
    QTest::newRow("nationalities") << QByteArray("dias") << QByteArray("select etn from org");
}

void DeliveredTest::referenceTableHoldsWhatIsUsed()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, used);
    CatalogueFile catalogue(QString::fromUtf8(DELIVERED_CATALOGUE));
    const auto columns = catalogue.rows("select name, lower(type), pk from pragma_table_info('" + table + "')");
    QCOMPARE(columns.size(), std::size_t{2});
    QCOMPARE(columns[0], (QStringList{u"id"_s, u"integer"_s, u"1"_s}));
    QCOMPARE(columns[1].value(0), u"name"_s);
    const auto listed = catalogue.rows("select name from " + table);
    const QSet<QString> names = column(catalogue, "select name from " + table);
    // A count mismatch means a name repeats: three rows holding "Казань" twice give a set of 2
    // against 3 rows.
    QCOMPARE(names.size(), qsizetype(listed.size())); // no entry twice
    // Set equality works both ways: every value in use must be listed, and nothing may be listed
    // that no record uses.
    QCOMPARE(names, column(catalogue, used));
}

void DeliveredTest::catalogueHoldsTheEdges_data()
{
    QTest::addColumn<QByteArray>("query");
    // In SQL, '''' is a one-character string holding a single quote. instr returns its position,
    // or 0 when it is absent.
    QTest::newRow("a name with a single quote") << QByteArray("select count(*) from org where instr(name, '''')");
    QTest::newRow("a name with a double quote") << QByteArray("select count(*) from org where instr(name, '\"')");
    QTest::newRow("an empty type") << QByteArray("select count(*) from org where type = ''");
    QTest::newRow("a nationality with ё") << QByteArray("select count(*) from org where instr(etn, 'ё')");
    QTest::newRow("a city with ё") << QByteArray("select count(*) from org where instr(city, 'ё')");
}

void DeliveredTest::catalogueHoldsTheEdges()
{
    QFETCH(QByteArray, query);
    CatalogueFile catalogue(QString::fromUtf8(DELIVERED_CATALOGUE));
    // count(*) always returns exactly one row. A value above zero means at least one record in the
    // catalogue has this edge case.
    QVERIFY(catalogue.rows(query).at(0).value(0).toInt() > 0);
}

void DeliveredTest::catalogueIsASensibleSize()
{
    CatalogueFile catalogue(QString::fromUtf8(DELIVERED_CATALOGUE));
    QVERIFY(catalogue.rows("select count(*) from org").at(0).value(0).toInt() >= 40);
    QVERIFY(catalogue.rows("select count(distinct city) from org").at(0).value(0).toInt() >= 10);
    // Every record is whole apart from the deliberately empty type.
    QCOMPARE(catalogue
                 .rows("select count(*) from org where name = '' or director = '' or city = '' "
                       "or address = '' or etn = '' or name is null or type is null or director is null "
                       "or city is null or address is null or etn is null")
                 .at(0)
                 .value(0),
             u"0"_s);
}

QTEST_GUILESS_MAIN(DeliveredTest)
#include "tst_delivered.moc"
