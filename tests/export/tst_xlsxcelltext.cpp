// SPDX-License-Identifier: GPL-3.0-or-later
// What a workbook cell holds for a value: Excel's own escapes kept from
// misreading, what XML refuses made writable, and Excel's length limit.
#include "export/XlsxCellText.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The cell starts out full, so the comparison shows that setXlsxCellText replaces the cell's text
// rather than appending to it.
std::string textOf(const QByteArray &value)
{
    std::string cell = "left from the cell before";
    tarmelon::setXlsxCellText(cell, std::string_view(value.constData(), static_cast<std::size_t>(value.size())));
    return cell;
}

// Only the returned fit is kept; the cell text is looked at through textOf.
tarmelon::XlsxCellFit fitOf(const QByteArray &value)
{
    std::string cell;
    return tarmelon::setXlsxCellText(cell, std::string_view(value.constData(), static_cast<std::size_t>(value.size())));
}

// One UTF-8 byte, one character, one UTF-16 unit.
const QByteArray ascii = "a";
// Two UTF-8 bytes but one character, for counting characters rather than bytes.
const QByteArray cyrillic = u"ж"_s.toUtf8();
// Four UTF-8 bytes, one character, but two UTF-16 units, the case where Excel's count and the
// character count differ.
const QByteArray emoji = u"😀"_s.toUtf8();

} // namespace

class XlsxCellTextTest : public QObject
{
    Q_OBJECT

private slots:
    void escapes_data();
    void escapes();
    void malformedUtf8BecomesReplacementCharacters_data();
    void malformedUtf8BecomesReplacementCharacters();
    void cutAtExcelLimit_data();
    void cutAtExcelLimit();
};

void XlsxCellTextTest::escapes_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<qsizetype>("shown");
    QTest::newRow("empty") << QByteArray() << QByteArray() << qsizetype(0);
    QTest::newRow("cyrillic") << u"Москва"_s.toUtf8() << u"Москва"_s.toUtf8() << qsizetype(6);
    // charactersShown counts characters, so the emoji is 1 here although Excel weighs it as two
    // units against its limit.
    QTest::newRow("emoji counts once") << emoji << emoji << qsizetype(1);
    QTest::newRow("formula and number stay text") << QByteArray("=1+1 007") << QByteArray("=1+1 007") << qsizetype(8);
    QTest::newRow("markup characters are the library's to escape")
        << QByteArray("<b>&amp;</b>") << QByteArray("<b>&amp;</b>") << qsizetype(12);
    // libxlsxwriter writes these as Excel's escapes itself.
    QTest::newRow("control characters left to the library")
        << QByteArray("a\x01\tb\r\n") << QByteArray("a\x01\tb\r\n") << qsizetype(6);
    // A value that already reads as Excel's _xHHHH_ escape gets its underscore escaped as _x005F_,
    // so Excel shows the seven characters typed instead of "A"; charactersShown still counts those
    // 7.
    QTest::newRow("escape look-alike") << QByteArray("_x0041_") << QByteArray("_x005F_x0041_") << qsizetype(7);
    QTest::newRow("look-alike, lower-case hex") << QByteArray("_x00ff_") << QByteArray("_x005F_x00ff_") << qsizetype(7);
    QTest::newRow("look-alike inside text") << QByteArray("a_x263A_b") << QByteArray("a_x005F_x263A_b") << qsizetype(9);
    QTest::newRow("two look-alikes") << QByteArray("_x0041__x0042_") << QByteArray("_x005F_x0041__x005F_x0042_")
                                     << qsizetype(14);
    QTest::newRow("look-alike of the escaped underscore")
        << QByteArray("_x005F_") << QByteArray("_x005F_x005F_") << qsizetype(7);
    // Only an exact look-alike is escaped: "_x", four hex digits in either case, then "_". Three
    // digits, a capital X, a missing closing underscore or a non-hex digit leave the text as it
    // is.
    QTest::newRow("three digits are no escape") << QByteArray("_x041_") << QByteArray("_x041_") << qsizetype(6);
    QTest::newRow("capital X is no escape") << QByteArray("_X0041_") << QByteArray("_X0041_") << qsizetype(7);
    QTest::newRow("unclosed is no escape") << QByteArray("_x0041") << QByteArray("_x0041") << qsizetype(6);
    QTest::newRow("non-hex is no escape") << QByteArray("_x00G1_") << QByteArray("_x00G1_") << qsizetype(7);
    // U+FFFE and U+FFFF cannot be written in XML, so each is written as its _xHHHH_ escape and
    // shown as one character: "a" plus the escape gives 2.
    QTest::newRow("U+FFFE") << QByteArray("a\xEF\xBF\xBE") << QByteArray("a_xFFFE_") << qsizetype(2);
    QTest::newRow("U+FFFF") << QByteArray("\xEF\xBF\xBFz") << QByteArray("_xFFFF_z") << qsizetype(2);
    // U+FFFD and the byte-order mark are legal characters and pass through as their own bytes.
    QTest::newRow("U+FFFD is a character like any")
        << QByteArray("\xEF\xBF\xBD") << QByteArray("\xEF\xBF\xBD") << qsizetype(1);
    QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBFx") << QByteArray("\xEF\xBB\xBFx") << qsizetype(2);
}

void XlsxCellTextTest::escapes()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, cell);
    QFETCH(qsizetype, shown);
    QCOMPARE(QByteArray::fromStdString(textOf(value)), cell);
    QCOMPARE(fitOf(value).charactersShown, shown);
    QVERIFY(!fitOf(value).cut);
}

void XlsxCellTextTest::malformedUtf8BecomesReplacementCharacters_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Three Windows-1251 bytes are no UTF-8 at all, so nothing good surrounds the replacement
    // characters.
    QTest::newRow("windows-1251") << QByteArray("\xCC\xEE\xF1") << QByteArray() << QByteArray();
    // A lead byte cut off at the end follows two good letters, which must be kept.
    QTest::newRow("cut short at the end") << QByteArray("Ёж\xD0") << u"Ёж"_s.toUtf8() << QByteArray();
    // Overlong forms and encoded surrogates are refused like any malformed sequence, with the good
    // letters on either side kept.
    QTest::newRow("overlong") << QByteArray("a\xC0\xAFz") << QByteArray("a") << QByteArray("z");
    QTest::newRow("surrogate") << QByteArray("a\xED\xA0\x80z") << QByteArray("a") << QByteArray("z");
    // Replacing a malformed byte does not stop the escaping of a look-alike that follows it.
    QTest::newRow("look-alike after malformed")
        << QByteArray("\xFF_x0041_") << QByteArray() << QByteArray("_x005F_x0041_");
}

void XlsxCellTextTest::malformedUtf8BecomesReplacementCharacters()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QByteArray cell = QByteArray::fromStdString(textOf(value));
    // How many replacement characters one malformed sequence gives is the
    // decoder's choice; that the text is well-formed, with its good parts kept, is ours.
    QVERIFY(cell.isValidUtf8());
    // The cell must begin with the good part and at least one replacement character, and end with
    // one and the good part.
    QVERIFY(cell.startsWith(before + "\xEF\xBF\xBD"));
    QVERIFY(cell.endsWith("\xEF\xBF\xBD" + after));
    // Once every U+FFFD is stripped from the middle, nothing may remain: the malformed stretch
    // gives replacement characters and nothing else.
    QCOMPARE(cell.mid(before.size(), cell.size() - before.size() - after.size()).replace("\xEF\xBF\xBD", ""),
             QByteArray());
}

void XlsxCellTextTest::cutAtExcelLimit_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<qsizetype>("shown");
    QTest::addColumn<bool>("cut");
    const qsizetype limit = tarmelon::ExcelCellCharacterLimit;
    QTest::newRow("at the limit") << ascii.repeated(limit) << ascii.repeated(limit) << limit << false;
    // One character over is cut back to exactly the limit and reported as cut.
    QTest::newRow("one over") << ascii.repeated(limit + 1) << ascii.repeated(limit) << limit << true;
    // 40000 two-byte letters are cut to limit letters, not to limit bytes.
    QTest::newRow("counted in characters, not bytes")
        << cyrillic.repeated(40000) << cyrillic.repeated(limit) << limit << true;
    // Excel counts UTF-16 units: an emoji is two, and is never split.
    QTest::newRow("emoji fits") << ascii.repeated(limit - 2) + emoji << ascii.repeated(limit - 2) + emoji << limit - 1
                                << false;
    // limit−1 plus 2 is limit+1, so the emoji is dropped whole rather than split into half a
    // surrogate pair.
    QTest::newRow("emoji does not fit") << ascii.repeated(limit - 1) + emoji << ascii.repeated(limit - 1) << limit - 1
                                        << true;
    // Emoji alone fit limit/2 to a cell, each one taking two units of the limit.
    QTest::newRow("emoji only") << emoji.repeated(20000) << emoji.repeated(limit / 2) << limit / 2 << true;
    // libxlsxwriter counts what it is handed, an escape as its seven characters.
    QTest::newRow("escaped look-alike counts as handed")
        << QByteArray("_x0041_") + ascii.repeated(limit - 7) << QByteArray("_x005F_x0041_") + ascii.repeated(limit - 13)
        << limit - 6 << true;
    // U+FFFE would be handed over as its 7-character escape, pushing limit−1 past the limit, so it
    // is dropped whole, not written in part.
    QTest::newRow("escaped U+FFFE that does not fit")
        << ascii.repeated(limit - 1) + "\xEF\xBF\xBE" << ascii.repeated(limit - 1) << limit - 1 << true;
    // Control characters count once each against the limit, so limit of them fit uncut.
    QTest::newRow("control characters count once")
        << QByteArray("\x01").repeated(limit) << QByteArray("\x01").repeated(limit) << limit << false;
}

void XlsxCellTextTest::cutAtExcelLimit()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, cell);
    QFETCH(qsizetype, shown);
    QFETCH(bool, cut);
    QCOMPARE(QByteArray::fromStdString(textOf(value)), cell);
    QCOMPARE(fitOf(value).charactersShown, shown);
    QCOMPARE(fitOf(value).cut, cut);
}

QTEST_GUILESS_MAIN(XlsxCellTextTest)
#include "tst_xlsxcelltext.moc"
