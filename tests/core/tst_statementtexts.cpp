// SPDX-License-Identifier: GPL-3.0-or-later
// Every statement text the program runs, byte for byte: quotes doubled inside
// one literal, ids as decimal digits up to 64 bits, each search column, each
// reference table, and the program's own spelling and semicolons.
#include "core/StatementTexts.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
namespace st = tarmelon::statements;

// Holds a single data-driven test: each row pairs a statement built by a function in the
// statements namespace with the exact bytes it must equal.
class StatementTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
};

// Builds every row by calling the statement functions directly. A change in any word, quote, space
// or trailing semicolon of a statement breaks its row.
void StatementTextsTest::texts_data()
{
    QTest::addColumn<QByteArray>("statement");
    QTest::addColumn<QByteArray>("expected");
    // Turns the C-string expectation into a QByteArray so that both columns hold bytes and compare
    // without any text conversion.
    const auto row = [](const char *name, const QByteArray &statement, const char *expected) {
        QTest::newRow(name) << statement << QByteArray(expected);
    };
    // The six fields are given in the order name, type, director, city, address, etn. The insert
    // and update rows below show them landing in those columns in that order.
    const st::RecordTexts plain{u"Союз"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира, 1"_s, u"армяне"_s};
    // Covers the quoting edge cases. A lone quote, two quotes, and a text that would close the
    // literal early all have to stay inside one literal. Both an empty and a null QString must
    // come out as an empty literal.
    const st::RecordTexts quoted{u"O'Brien"_s, u"'"_s, u"''"_s, u"'); drop table org; --"_s, u""_s, QString()};
    // 9223372036854775807 is the largest qint64, so the id rows show that ids are written in full
    // as decimal digits, with no narrowing to 32 bits.
    const qint64 largest = std::numeric_limits<qint64>::max();

    // Written out, not taken from src/core/OrgTable.h: this is the yardstick.
    row("table", st::createOrgTable(),
        "create table if not exists org(`id` integer primary key autoincrement, `name` varchar(128), "
        "`type` varchar(128), `director` varchar(128), `city` varchar(128), `address` varchar(128), "
        "`etn` varchar(128))");
    row("all", st::selectAll(), "select * from org;");
    // Differs from the row above only in its capital S. The comparison is byte for byte, so the
    // two functions must keep their own spelling.
    row("all after storing", st::selectAllAfterStoring(), "Select * from org;");
    row("delete", st::deleteRecord(7), "delete from org where id=7");
    row("delete, a 64-bit id", st::deleteRecord(largest), "delete from org where id=9223372036854775807");
    // A negative id is written with its minus sign and is not rejected.
    row("delete, a negative id", st::deleteRecord(-3), "delete from org where id=-3");

    // Cyrillic values appear in the expected text as their UTF-8 bytes. Insert statements end in a
    // semicolon, while delete and update statements do not.
    row("insert", st::insertRecord(plain),
        "insert into org(name,type,director,city,address,etn) values('Союз','Общество','Петров','Москва',"
        "'ул. Мира, 1','армяне');");
    // Each quote inside a value is doubled. For example, the one-character value ' becomes ''''
    // (opening quote, doubled quote, closing quote), and the injection text stays a single string
    // literal.
    row("insert, quotes and empty texts", st::insertRecord(quoted),
        "insert into org(name,type,director,city,address,etn) values('O''Brien','''','''''',"
        "'''); drop table org; --','','');");
    row("update", st::updateRecord(plain, 12),
        "update org set name='Союз',type='Общество',director='Петров',city='Москва',address='ул. Мира, 1',"
        "etn='армяне' where id=12");
    // The same doubling holds in update, and the 64-bit id comes after every doubled value.
    row("update, quotes, a 64-bit id", st::updateRecord(quoted, largest),
        "update org set name='O''Brien',type='''',director='''''',city='''); drop table org; --',address='',"
        "etn='' where id=9223372036854775807");

    row("cities", st::distinctCities(), "select distinct city from org;");
    row("types of a city", st::distinctTypesIn(u"Уфа"_s), "select distinct type from org where city='Уфа';");
    row("types of a city with a quote", st::distinctTypesIn(u"O'Neil"_s),
        "select distinct type from org where city='O''Neil';");
    // A null city still yields city='' rather than a NULL test.
    row("types of the empty city", st::distinctTypesIn(QString()), "select distinct type from org where city='';");
    row("cities and types", st::citiesAndTypes(), "select city, type from org;");
    row("by city", st::selectByCity(u"Казань"_s), "select * from org where city='Казань';");
    // The expected bytes are the UTF-8 encoding of the whole argument, so a leading U+FEFF passes
    // into the statement and is not stripped.
    row("by city, a byte-order mark kept", st::selectByCity(u"\uFEFFКазань"_s),
        "select * from org where city='\xEF\xBB\xBF\xD0\x9A\xD0\xB0\xD0\xB7\xD0\xB0\xD0\xBD\xD1\x8C';");
    // The type comes first both in the arguments and in the where clause. Quotes are doubled in
    // each value separately.
    row("by type in its city, type first", st::selectByTypeInCity(u"Дом 'Мир'"_s, u"O'Neil"_s),
        "select * from org where type='Дом ''Мир''' and city='O''Neil';");

    // Each search column maps to its own column name, and the fragment is wrapped in % on both
    // sides.
    row("search, name", st::searchIn(st::SearchColumn::Name, u"ключ"_s), "select * from org where name like '%ключ%';");
    row("search, type", st::searchIn(st::SearchColumn::Type, u"ключ"_s), "select * from org where type like '%ключ%';");
    row("search, director", st::searchIn(st::SearchColumn::Director, u"ключ"_s),
        "select * from org where director like '%ключ%';");
    row("search, city", st::searchIn(st::SearchColumn::City, u"ключ"_s), "select * from org where city like '%ключ%';");
    row("search, address", st::searchIn(st::SearchColumn::Address, u"ключ"_s),
        "select * from org where address like '%ключ%';");
    // An empty fragment gives '%%', which LIKE matches against any non-NULL value.
    row("search, empty fragment", st::searchIn(st::SearchColumn::Name, QString()),
        "select * from org where name like '%%';");
    // Spaces are not trimmed, and % and _ are not escaped, so they stay LIKE wildcards. Only the
    // quote is doubled.
    row("search, wildcards and a quote kept", st::searchIn(st::SearchColumn::City, u" a%_'b "_s),
        "select * from org where city like '% a%_''b %';");
    // The trailing space of the nationality is kept exactly.
    row("nationality", st::selectByNationality(u"армяне "_s), "select * from org where etn='армяне ';");
    row("nationality, none picked", st::selectByNationality(QString()), "select * from org where etn='';");

    // The three reference lists map to the tables city, cat and dias. Their statements all end in
    // a semicolon.
    row("cities list", st::selectReferences(st::ReferenceList::Cities), "select * from city;");
    row("categories list", st::selectReferences(st::ReferenceList::Categories), "select * from cat;");
    row("nationalities list", st::selectReferences(st::ReferenceList::Nationalities), "select * from dias;");
    row("add a city", st::insertReference(st::ReferenceList::Cities, u"Орёл"_s),
        "insert into city(name) values('Орёл');");
    row("add a category with quotes", st::insertReference(st::ReferenceList::Categories, u"Клуб 'Дружба'"_s),
        "insert into cat(name) values('Клуб ''Дружба''');");
    row("rename a nationality", st::renameReference(st::ReferenceList::Nationalities, 5, u"армяне"_s),
        "update dias set name='армяне' where id=5;");
    // A value that is a single quote becomes '''' here as well.
    row("rename, a 64-bit id", st::renameReference(st::ReferenceList::Cities, largest, u"'"_s),
        "update city set name='''' where id=9223372036854775807;");
    row("delete a category", st::deleteReference(st::ReferenceList::Categories, 3), "delete from cat where id=3;");
    row("delete a nationality", st::deleteReference(st::ReferenceList::Nationalities, 4),
        "delete from dias where id=4;");

    // The import statements list their columns by name instead of using *, so the order of the
    // result columns is fixed.
    row("import, the catalogue read once", st::scanForRepeats(),
        "select id,name,type,director,city,address,etn from org;");
    // The id is bound as parameter ?1 rather than written into the text.
    row("import, one record by id", st::recordById(),
        "select name,type,director,city,address,etn from org where id=?1;");
    // The six values are bound as ?1 to ?6 in the same column order as the literal insert. This
    // statement has no trailing semicolon.
    row("import, insert", st::insertBound(),
        "insert into org(name,type,director,city,address,etn) values(?1,?2,?3,?4,?5,?6)");
}

void StatementTextsTest::texts()
{
    QFETCH(QByteArray, statement);
    QFETCH(QByteArray, expected);
    // QCOMPARE on QByteArray reports the first differing bytes when a statement drifts.
    QCOMPARE(statement, expected);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(StatementTextsTest)
#include "tst_statementtexts.moc"
