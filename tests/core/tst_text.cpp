// SPDX-License-Identifier: GPL-3.0-or-later
// Text rules: UTF-8 from the database, literals into statements, ids, box texts,
// counts with their nouns.
#include "core/AppTitle.h"
#include "core/DbText.h"
#include "core/RecordId.h"
#include "core/RussianCount.h"
#include "core/SqlLiteral.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Covers the pure text helpers: UTF-8 checking, database text conversion, SQL literals, id
// parsing, the window title, error text and Russian noun forms.
class TextTest : public QObject
{
    Q_OBJECT

private slots:
    void wellFormedUtf8_data();
    void wellFormedUtf8();
    void wellFormedUtf8Length_data();
    void wellFormedUtf8Length();
    void shownUtf8_data();
    void shownUtf8();
    void textFromDbOfNullIsEmpty();
    void literal_data();
    void literal();
    void recordId_data();
    void recordId();
    void applicationTitle_data();
    void applicationTitle();
    void errorReportText_data();
    void errorReportText();
    void russianCount_data();
    void russianCount();
};

void TextTest::wellFormedUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("wellFormed");
    // An empty input counts as well-formed, and it converts to an empty string.
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ascii") << QByteArray("Moscow") << true;
    QTest::newRow("cyrillic") << u"Москва"_s.toUtf8() << true;
    QTest::newRow("emoji") << u"🙂"_s.toUtf8() << true;
    // Byte-order marks are accepted as ordinary characters, whether there is one or several, and
    // even when nothing else follows.
    QTest::newRow("byte-order mark first") << QByteArray("\xEF\xBB\xBF\xD0\x9A") << true;
    QTest::newRow("two byte-order marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << true;
    QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << true;
    QTest::newRow("largest code point") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    // Noncharacters are well-formed: a value may hold them.
    QTest::newRow("noncharacter U+FFFF") << QByteArray("\xEF\xBF\xBF") << true;
    QTest::newRow("noncharacter U+FDD0") << QByteArray("\xEF\xB7\x90") << true;
    // These bytes are Windows-1251 text, which must be refused as UTF-8 rather than read as
    // something else.
    QTest::newRow("windows-1251 bytes") << QByteArray("\xCC\xEE\xF1\xEA\xE2\xE0") << false;
    QTest::newRow("lone continuation") << QByteArray("a\x80") << false;
    QTest::newRow("cut short") << QByteArray("\xD0") << false;
    QTest::newRow("cut short inside") << QByteArray("\xE2\x82 ") << false;
    QTest::newRow("four bytes cut short") << QByteArray("\xF0\x9F\x99") << false;
    // Overlong forms are refused in every length, including C0 and C1 leads, which can never begin
    // a valid sequence.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("overlong two bytes, largest") << QByteArray("\xC1\xBF") << false;
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("overlong four bytes") << QByteArray("\xF0\x8F\xBF\xBF") << false;
    // Surrogate code points encoded directly in UTF-8 are refused at both ends of their range.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("last surrogate") << QByteArray("\xED\xBF\xBF") << false;
    // Both a valid-looking F4 sequence above U+10FFFF and any lead from F5 upward are refused.
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("lead above U+10FFFF") << QByteArray("\xF5\x80\x80\x80") << false;
    QTest::newRow("five-byte lead") << QByteArray("\xF8\x88\x80\x80\x80") << false;
    // Shows that a good prefix does not make the whole text valid.
    QTest::newRow("malformed after well-formed") << QByteArray("\xD0\x9A\xD0") << false;
    // Past a long run of ASCII, where a checker may go many bytes at a time.
    QTest::newRow("long ascii, then cyrillic") << QByteArray(37, 'a') + u"Ёж"_s.toUtf8() << true;
    QTest::newRow("long ascii, then overlong") << QByteArray(37, 'a') + QByteArray("\xC0\xAF") << false;
    // Among runs of two-byte letters, which a checker may take four at a time.
    const QByteArray letters = u"Азербайджанцы"_s.toUtf8();
    QTest::newRow("long cyrillic") << letters + letters << true;
    // A single ASCII byte shifts every following two-byte letter to an odd offset.
    QTest::newRow("long cyrillic after one ascii byte") << "a" + letters << true;
    QTest::newRow("long cyrillic, then cut short") << letters + "\xD0" << false;
    // Cyrillic letters take two UTF-8 bytes, so left(4) is two whole letters. The bad pair then
    // starts on a letter boundary.
    QTest::newRow("overlong C0 among letters") << letters.left(4) + "\xC0\xB0" + letters << false;
    // left(6) keeps three letters, so the overlong C1 pair is checked at a different offset than
    // the C0 case above.
    QTest::newRow("overlong C1 among letters") << letters.left(6) + "\xC1\xBF" + letters << false;
    QTest::newRow("lead where a continuation goes") << letters.left(4) + "\xD0\xD0" + letters << false;
    QTest::newRow("continuation where a lead goes") << letters.left(4) + "\xB0\xB0" + letters << false;
    // A three-byte lead followed by only one continuation byte and then a two-byte letter is cut
    // short.
    QTest::newRow("three-byte lead among letters") << letters.left(4) + "\xE2\x82" + letters << false;
    // Shows that a complete three-byte character between runs of two-byte letters is accepted.
    QTest::newRow("letters, a three-byte sign, letters") << letters + u"€"_s.toUtf8() + letters << true;
}

// Checks both entry points on the same bytes. isWellFormedUtf8 gets an explicit length, while
// textFromDb gets only a C string and reads up to a NUL. None of the rows contains a NUL, so both
// functions see the same bytes.
void TextTest::wellFormedUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, wellFormed);
    QCOMPARE(tarmelon::isWellFormedUtf8(bytes.constData(), static_cast<std::size_t>(bytes.size())), wellFormed);
    // Well-formed text comes back to the same bytes, a leading byte-order mark
    // included; anything else is no text at all.
    const QString text = tarmelon::textFromDb(bytes.constData());
    QCOMPARE(text.toUtf8(), wellFormed ? bytes : QByteArray());
    // The result is empty exactly when the input was refused or was itself empty.
    QCOMPARE(text.isEmpty(), !wellFormed || bytes.isEmpty());
}

// The rows show that wellFormedUtf8Length counts the bytes before the first malformed sequence.
// Nothing after that point counts, even valid bytes.
void TextTest::wellFormedUtf8Length_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length");
    const QByteArray letters = u"Азербайджанцы"_s.toUtf8();
    QTest::newRow("well-formed") << letters << int(letters.size());
    // The literal is split after \xB9 because a hex escape would otherwise swallow the following d
    // as another hex digit.
    QTest::newRow("a stray byte after ASCII") << "abc\xB9"
                                                 "d"_ba
                                              << 3;
    QTest::newRow("a stray byte after a long run of ASCII") << QByteArray(37, 'a') + "\xB9" << 37;
    QTest::newRow("a stray byte after many letters") << letters + letters + "\xB9" << int(2 * letters.size());
    // The length is 1: D0 needs a continuation byte, and the line break is not one, so only the a
    // counts.
    QTest::newRow("a lead before a line break") << "a\xD0\nb"_ba << 1;
    // A character cut off at the end is not counted, but everything before it is.
    QTest::newRow("a character cut short at the end") << letters + "\xE2\x82" << int(letters.size());
}

void TextTest::wellFormedUtf8Length()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);
    QCOMPARE(tarmelon::wellFormedUtf8Length(bytes.constData(), std::size_t(bytes.size())), std::size_t(length));
}

// The rows show that shownUtf8 drops everything from the first NUL onward. When the bytes before
// that NUL are malformed, the view is empty.
void TextTest::shownUtf8_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("well-formed") << u"Казань"_s.toUtf8() << u"Казань"_s.toUtf8();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("a NUL inside") << QByteArray("N\0UL", 4) << "N"_ba;
    QTest::newRow("a NUL first") << QByteArray("\0x", 2) << QByteArray();
    QTest::newRow("Windows-1251") << "\xCA\xE0\xE7\xE0\xED\xFC"_ba << QByteArray();
    QTest::newRow("malformed after a NUL") << QByteArray("ok\0\xB9", 4) << "ok"_ba;
    // The malformed byte comes before the NUL, so even the well-formed ok after it is not shown.
    QTest::newRow("malformed before a NUL") << QByteArray("\xB9\0ok", 4) << QByteArray();
}

void TextTest::shownUtf8()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, shown);
    const std::string_view bytes = tarmelon::shownUtf8({stored.constData(), std::size_t(stored.size())});
    QCOMPARE(QByteArray(bytes.data(), qsizetype(bytes.size())), shown);
}

// A null pointer, as for a NULL column, gives an empty string instead of failing.
void TextTest::textFromDbOfNullIsEmpty()
{
    QCOMPARE(tarmelon::textFromDb(nullptr), QString());
}

// A literal is the UTF-8 of the value in single quotes, with each quote doubled. A backslash is
// left as it is.
void TextTest::literal_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("literal");
    QTest::newRow("empty") << QString() << QByteArray("''");
    QTest::newRow("plain") << u"abc"_s << QByteArray("'abc'");
    QTest::newRow("quote") << u"O'Brien"_s << QByteArray("'O''Brien'");
    // Two quotes become four inside the outer pair, which makes six quote bytes.
    QTest::newRow("only quotes") << u"''"_s << QByteArray("''''''");
    QTest::newRow("injection") << u"'); drop table org; --"_s << QByteArray("'''); drop table org; --'");
    QTest::newRow("backslash stays") << u"a\\b"_s << QByteArray("'a\\b'");
    QTest::newRow("cyrillic as utf-8") << u"Ёж"_s << QByteArray("'\xD0\x81\xD0\xB6'");
}

void TextTest::literal()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, literal);
    QCOMPARE(tarmelon::sqlLiteral(value), literal);
}

// parseRecordId accepts only a whole signed decimal that fits in qint64. Empty text, letters,
// fractions, trailing characters and values one above the maximum all give no value.
void TextTest::recordId_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("id");
    QTest::newRow("one") << QByteArray("1") << true << qint64(1);
    // 4294967297 is 2^32 + 1, so any parse limited to 32 bits would fail this row.
    QTest::newRow("beyond 32 bits") << QByteArray("4294967297") << true << qint64(4294967297LL);
    QTest::newRow("largest") << QByteArray("9223372036854775807") << true << std::numeric_limits<qint64>::max();
    QTest::newRow("negative") << QByteArray("-5") << true << qint64(-5);
    QTest::newRow("empty") << QByteArray("") << false << qint64(0);
    QTest::newRow("text") << QByteArray("Москва") << false << qint64(0);
    QTest::newRow("fraction") << QByteArray("1.5") << false << qint64(0);
    QTest::newRow("trailing text") << QByteArray("12abc") << false << qint64(0);
    QTest::newRow("out of range") << QByteArray("9223372036854775808") << false << qint64(0);
}

void TextTest::recordId()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(qint64, id);
    const std::optional<tarmelon::RecordId> parsed = tarmelon::parseRecordId(text.constData());
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, id);
    // A null pointer, as for a NULL column, parses to no value.
    QVERIFY(!tarmelon::parseRecordId(nullptr));
}

// The rows show the title is the file name up to its first full stop. The first character is kept
// as it is and the rest is lowercased, so TARMELON becomes Tarmelon while tarmelon stays
// lowercase.
void TextTest::applicationTitle_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << u"tarmelon"_s << u"tarmelon"_s;
    QTest::newRow("capitals after the first") << u"TARMELON"_s << u"Tarmelon"_s;
    QTest::newRow("up to the first full stop") << u"Project1.backup.exe"_s << u"Project1"_s;
    QTest::newRow("cyrillic") << u"ТАРМЕЛОН.exe"_s << u"Тармелон"_s;
}

void TextTest::applicationTitle()
{
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QCOMPARE(tarmelon::applicationTitle(fileName), title);
}

// The rows show a full stop is added only when the last character's code is above that of the full
// stop. "!" and "," are below it and are left alone, while "/" and letters are above it and get
// one.
void TextTest::errorReportText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty stays empty") << QString() << QString();
    QTest::newRow("letter gets a stop") << u"Cannot open file diaspor.txt"_s << u"Cannot open file diaspor.txt."_s;
    QTest::newRow("full stop kept") << u"Done."_s << u"Done."_s;
    QTest::newRow("exclamation is below the stop") << u"Stop!"_s << u"Stop!"_s;
    QTest::newRow("comma is below the stop") << u"a,"_s << u"a,"_s;
    QTest::newRow("slash is above the stop") << u"a/"_s << u"a/."_s;
    QTest::newRow("cyrillic") << u"Нет файла"_s << u"Нет файла."_s;
}

void TextTest::errorReportText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(tarmelon::errorReportText(text), shown);
}

// The rows pin the Russian rule. When the last two digits are 11 to 14, the plural form for many
// is used. Otherwise a last digit of 1 takes the singular form, 2 to 4 take the form for a few,
// and anything else takes the form for many. For example, 112 ends in 12, so it gets записей, and
// 1002 ends in 02, so it gets записи.
void TextTest::russianCount_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << qint64(1) << u"1 запись"_s;
    QTest::newRow("3") << qint64(3) << u"3 записи"_s;
    QTest::newRow("5") << qint64(5) << u"5 записей"_s;
    QTest::newRow("0") << qint64(0) << u"0 записей"_s;
    QTest::newRow("11 to 14 are many") << qint64(11) << u"11 записей"_s;
    QTest::newRow("14") << qint64(14) << u"14 записей"_s;
    QTest::newRow("21 is one") << qint64(21) << u"21 запись"_s;
    QTest::newRow("112 is many") << qint64(112) << u"112 записей"_s;
    QTest::newRow("330") << qint64(330) << u"330 записей"_s;
    QTest::newRow("1002") << qint64(1002) << u"1002 записи"_s;
}

void TextTest::russianCount()
{
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(tarmelon::russianCount(count, u"запись", u"записи", u"записей"), text);
}

// QTEST_APPLESS_MAIN creates no application object, which none of these helpers needs.
QTEST_APPLESS_MAIN(TextTest)
#include "tst_text.moc"
