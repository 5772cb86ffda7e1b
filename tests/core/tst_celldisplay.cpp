// SPDX-License-Identifier: GPL-3.0-or-later
// A workbook number as a Russian spreadsheet shows it, by its number format.
#include "core/CellDisplay.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarmelon::workbook;

class TestCellDisplay : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void isoDates_data();
    void isoDates();
};

void TestCellDisplay::numbers_data()
{
    QTest::addColumn<QString>("code");  // an XLSX format code, or
    QTest::addColumn<int>("builtInId"); // a built-in format id when code is empty
    QTest::addColumn<double>("value");
    // Whether serials count from the 1904 day zero; the same serial 45366 shows 15.03.2024 without
    // it and 16.03.2028 with it, 1462 days later.
    QTest::addColumn<bool>("dayZeroIs1904");
    QTest::addColumn<QString>("shown");

    // The expected group separator is a no-break space, U+00A0, not a plain space, so 1234567
    // shows as 1 234 567 with that character between groups.
    const QString nbsp(QChar(0x00A0));
    // General: the digits of a telephone number, not 8.9171234567E10.
    QTest::newRow("general: long integer") << u"General"_s << 0 << 89171234567.0 << false << u"89171234567"_s;
    // The decimal separator is a comma.
    QTest::newRow("general: fraction, comma") << u"General"_s << 0 << 2.5 << false << u"2,5"_s;
    // In doubles 0.1 + 0.2 is 0.30000000000000004; cut to 15 significant digits it shows as 0,3.
    QTest::newRow("general: 15 significant digits") << u"General"_s << 0 << 0.1 + 0.2 << false << u"0,3"_s;
    QTest::newRow("general: huge") << u"General"_s << 0 << 1e20 << false << u"1E+20"_s;
    // Negative zero shows with no minus sign.
    QTest::newRow("general: negative zero") << u"General"_s << 0 << -0.0 << false << u"0"_s;
    QTest::newRow("text format") << u"@"_s << 0 << 7.0 << false << u"7"_s;
    // A scientific code is not honoured: 12345 shows as General would show it.
    QTest::newRow("scientific as general") << u"0.00E+00"_s << 0 << 12345.0 << false << u"12345"_s;
    QTest::newRow("fixed decimals, rounded") << u"0.00"_s << 0 << 3.14159 << false << u"3,14"_s;
    // At two places 0.999 rounds to 1.00, and the carry reaches the integer digit.
    QTest::newRow("fixed decimals, carried") << u"0.00"_s << 0 << 0.999 << false << u"1,00"_s;
    QTest::newRow("grouped, negative") << u"#,##0.00"_s << 0 << -1234.5 << false << u"-1"_s + nbsp + u"234,50"_s;
    QTest::newRow("grouped millions") << u"#,##0"_s << 0 << 1234567.0 << false
                                      << u"1"_s + nbsp + u"234"_s + nbsp + u"567"_s;
    QTest::newRow("leading zeros") << u"000000"_s << 0 << 12345.0 << false << u"012345"_s;
    // The quoted prefix is dropped, and only the number with its two decimals remains.
    QTest::newRow("literal text left out") << uR"("руб. "0.00)"_s << 0 << 5.0 << false << u"5,00"_s;
    // Only the first section is used, so -5 keeps its minus sign and does not get the parentheses
    // of the second section.
    QTest::newRow("negative section ignored") << u"0;(0)"_s << 0 << -5.0 << false << u"-5"_s;
    QTest::newRow("percent") << u"0%"_s << 0 << 0.25 << false << u"25%"_s;
    // 0.255 times 100 is 25.5, shown with one decimal and a comma.
    QTest::newRow("percent with a decimal") << u"0.0%"_s << 0 << 0.255 << false << u"25,5%"_s;
    QTest::newRow("date") << u"dd/mm/yyyy"_s << 0 << 45366.0 << false << u"15.03.2024"_s;
    QTest::newRow("date in words, locale tag")
        << uR"([$-419]d\ mmmm\ yyyy\ "г.")"_s << 0 << 45366.0 << false << u"15.03.2024"_s;
    // 0.4375 of a day is 10.5 hours, so the time is 10:30.
    QTest::newRow("date and time") << u"dd.mm.yyyy hh:mm"_s << 0 << 45366.4375 << false << u"15.03.2024 10:30"_s;
    // The fraction 0.9999999 is 1439.99986 minutes; it rounds to 1440 and carries into 16 March at
    // 00:00.
    QTest::newRow("time rounded into the next day")
        << u"dd.mm.yyyy hh:mm"_s << 0 << 45366.9999999 << false << u"16.03.2024 00:00"_s;
    QTest::newRow("time with seconds") << u"h:mm:ss"_s << 0 << 0.5 << false << u"12:00:00"_s;
    // 0.75 of 24 hours is 18, shown as 18:00.
    QTest::newRow("minutes beside hours") << u"[h]:mm"_s << 0 << 0.75 << false << u"18:00"_s;
    // A serial below zero is no date, so the raw number is shown.
    QTest::newRow("date before day zero") << u"dd.mm.yyyy"_s << 0 << -1.0 << false << u"-1"_s;
    QTest::newRow("built-in date") << QString() << 14 << 45366.0 << false << u"15.03.2024"_s;
    QTest::newRow("built-in date, 1904") << QString() << 14 << 45366.0 << true << u"16.03.2028"_s;
    QTest::newRow("built-in East Asian date") << QString() << 57 << 45366.0 << false << u"15.03.2024"_s;
    QTest::newRow("built-in percent") << QString() << 10 << 0.5 << false << u"50,00%"_s;
    QTest::newRow("built-in grouped") << QString() << 3 << 1000.0 << false << u"1"_s + nbsp + u"000"_s;
    // An id with no known format shows 2.5 the way General does.
    QTest::newRow("unknown built-in") << QString() << 160 << 2.5 << false << u"2,5"_s;
}

void TestCellDisplay::numbers()
{
    QFETCH(QString, code);
    QFETCH(int, builtInId);
    QFETCH(double, value);
    QFETCH(bool, dayZeroIs1904);
    QFETCH(QString, shown);

    // An empty code means the row tests a built-in id. Otherwise the code text is parsed and
    // builtInId is not read.
    const NumberFormat format = code.isEmpty() ? builtInNumberFormat(builtInId)
                                               : numberFormatOfCode(code.toStdString());
    std::string out;
    // appendNumber appends to out, so out starts empty and the comparison covers the whole text.
    appendNumber(out, value, format, dayZeroIs1904);
    QCOMPARE(QString::fromStdString(out), shown);
}

void TestCellDisplay::isoDates_data()
{
    QTest::addColumn<QString>("iso");
    QTest::addColumn<bool>("withTime");
    QTest::addColumn<QString>("shown"); // empty: not a date

    QTest::newRow("date") << u"2024-03-15"_s << false << u"15.03.2024"_s;
    QTest::newRow("date and time") << u"2024-03-15T10:30:00"_s << true << u"15.03.2024 10:30"_s;
    // 59.6 seconds do not push the minute on to 10:31.
    QTest::newRow("seconds rounded") << u"2024-03-15T10:30:59.6"_s << true << u"15.03.2024 10:30"_s;
    // Years below 1000 keep four digits, with leading zeros.
    QTest::newRow("early year") << u"0800-01-02"_s << false << u"02.01.0800"_s;
    QTest::newRow("month 13") << u"2024-13-01"_s << false << QString();
    QTest::newRow("words") << u"15 марта"_s << false << QString();
}

void TestCellDisplay::isoDates()
{
    QFETCH(QString, iso);
    QFETCH(bool, withTime);
    QFETCH(QString, shown);

    DateTime date;
    const bool parsed = parseIsoDateTime(iso.toStdString(), date);
    // A row whose shown text is empty expects parsing to fail, and the test stops there.
    QCOMPARE(parsed, !shown.isEmpty());
    if (!parsed)
        return;
    NumberFormat format;
    // Only the kind is set on the default format; it decides whether the time follows the date.
    format.kind = withTime ? NumberFormat::Kind::DateTime : NumberFormat::Kind::Date;
    std::string out;
    appendDateTime(out, date, format);
    QCOMPARE(QString::fromStdString(out), shown);
}

QTEST_APPLESS_MAIN(TestCellDisplay)
#include "tst_celldisplay.moc"
