// SPDX-License-Identifier: GPL-3.0-or-later
// Workbooks as openpyxl, Excel and LibreOffice write them (made by
// workbooks/make_workbooks.py at build time), read as a person sees them.
#include "core/Workbook.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using tarmelon::workbook::Problem;
using tarmelon::workbook::Row;
using tarmelon::workbook::SheetReader;
using tarmelon::workbook::Workbook;

// Lets Problem be the type of a test column and of QFETCH.
Q_DECLARE_METATYPE(tarmelon::workbook::Problem)

namespace {

// TARMELON_TEST_WORKBOOKS must be a string literal, since it is joined to "/" at compile time.
QByteArray workbookBytes(const QString &name)
{
    QFile file(QStringLiteral(TARMELON_TEST_WORKBOOKS "/") + name);
    // qFatal ends the whole test program, not only the current row.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the test workbook %s", qPrintable(file.fileName()));
    return file.readAll();
}

// A row as "number: cell|cell|…", so that a table of them reads as the sheet.
QStringList rowsOf(const Workbook &workbook, qsizetype sheet)
{
    QStringList rows;
    // Rows come one at a time from next(), until it returns false; one Row is reused for each.
    SheetReader reader(workbook.sheet(sheet));
    for (Row row; reader.next(row);) {
        QStringList cells;
        for (const std::string_view cell : row.cells)
            cells.append(QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size())));
        // The number is the row's place in the sheet, not its count among the rows read. In
        // openpyxl.xlsx, row 4 is blank and is not returned, so 3 is followed by 5.
        rows.append(u"%1: %2"_s.arg(row.number).arg(cells.join(u'|')));
    }
    return rows;
}

} // namespace

class TestWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void sheets_data();
    void sheets();
    void problems_data();
    void problems();
};

void TestWorkbook::sheets_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QStringList>("rows");

    // The expected numbers group thousands with a non-breaking space, as in "-1 234,50".
    const QString nbsp(QChar(0x00A0));
    // The hidden sheet is missing from the names, so index 1 means the second visible sheet.
    const QStringList openpyxlNames{u"Организации"_s, u"Второй"_s}; // the hidden third left out
    // Every row of a sheet has the same number of cells, with empty ones at the end. Leading zeros
    // stay in 007, long numbers stay whole, and the values show as a Russian reader sees them:
    // dates as dd.mm.yyyy, a decimal comma, ИСТИНА for true.
    QTest::newRow("openpyxl: title row above the headings, text, numbers, dates, blank row")
        << u"openpyxl.xlsx"_s << openpyxlNames << 0
        << QStringList{u"1: Список организаций|||||"_s, u"2: Наименование|Тип|Телефон|Дата|Доля|Индекс"_s,
                       u"3: Общество «Дружба»|007|89171234567|15.03.2024|25%|012345"_s,
                       u"5: строка\nс переносом||2,5|15.03.2024 10:30|0,333333333333333|ИСТИНА"_s,
                       u"6: |-1"_s + nbsp + u"234,50||||"_s};
    QTest::newRow("openpyxl: second sheet")
        << u"openpyxl.xlsx"_s << openpyxlNames << 1 << QStringList{u"1: второй лист"_s};
    QTest::newRow("Excel: shared strings, formats, cached results, merged range, prefixed XML")
        << u"excel.xlsx"_s << QStringList{u"Лист1"_s} << 0
        << QStringList{u"1: Наименование|Адрес|||"_s,
                       u"2: Жирное и обычное|строка\r\nвторая  |_x0041_ и &<>||"_s,
                       u"3: 15.03.2024|15.03.2024|Наименование|7|"_s,
                       u"4: 178343469134|89171234567|ab|ИСТИНА|#DIV/0!"_s,
                       u"6: объединено||1|2|"_s,
                       u"7: |||0,1|15.03.2024"_s,
                       u"8: 10|Наименование|||"_s};
    // The same sheet in the 1904 date system must still give the expected dates.
    QTest::newRow("Excel: days counted from 1904")
        << u"dates1904.xlsx"_s << QStringList{u"Лист1"_s} << 0 << QStringList{u"1: 16.03.2028|16.03.2028"_s};
    const QStringList calcNames{u"Лист1"_s, u"Второй"_s}; // the hidden one between them left out
    // Rows 7 and 8 carry the same cells. Row 9 keeps runs of spaces, a tab and a line break within
    // its cells.
    QTest::newRow("LibreOffice: covered cells, data styles, repeats, paragraphs, spaces")
        << u"calc.ods"_s << calcNames << 0
        << QStringList{u"1: Список организаций||||||||"_s,
                       u"2: Наименование|Телефон|Индекс||||||"_s,
                       u"3: 007|89171234567|012345|1"_s + nbsp
                           + u"234,50|25,5%|15.03.2024|15.03.2024 10:30|10:30|ИСТИНА"_s,
                       u"6: 178343469134|ab|#DIV/0!|0,1|||||"_s,
                       u"7: повтор|повтор|||||||"_s,
                       u"8: повтор|повтор|||||||"_s,
                       u"9: строка\nс переносом| а  б\tв\nг жирное |с примечанием|раз   два\nтри|||||"_s};
    QTest::newRow("LibreOffice: second sheet") << u"calc.ods"_s << calcNames << 1 << QStringList{u"1: второй лист"_s};
}

void TestWorkbook::sheets()
{
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(int, sheet);
    QFETCH(QStringList, rows);

    // Every sheet row expects a workbook read without a problem.
    const Workbook workbook = Workbook::read(workbookBytes(file));
    QCOMPARE(workbook.problem(), Problem::None);
    QCOMPARE(workbook.sheetNames(), names);
    QCOMPARE(rowsOf(workbook, sheet), rows);
    // rowCount counts the rows returned, not the last row number. For openpyxl sheet 0 that is 5,
    // although the last number is 6.
    QCOMPARE(workbook.sheet(sheet).rowCount(), rows.size());
}

void TestWorkbook::problems_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Problem>("problem");

    QTest::newRow("zip cut short") << u"cut-short.xlsx"_s << Problem::Damaged;
    QTest::newRow("a part's bytes changed") << u"corrupted.ods"_s << Problem::Damaged;
    QTest::newRow("a part's XML cut short") << u"broken-xml.xlsx"_s << Problem::Damaged;
    QTest::newRow("a CSV file renamed") << u"text.xlsx"_s << Problem::NotAWorkbook;
    QTest::newRow("a text document (OOXML)") << u"document.docx"_s << Problem::NotAWorkbook;
    QTest::newRow("a text document (ODF)") << u"text.odt"_s << Problem::NotAWorkbook;
    QTest::newRow("Excel with a password") << u"encrypted.xlsx"_s << Problem::PasswordProtected;
    QTest::newRow("LibreOffice with a password") << u"encrypted.ods"_s << Problem::PasswordProtected;
    QTest::newRow("Excel 97–2003") << u"excel97.xls"_s << Problem::OldExcelWorkbook;
    // An empty file name stands for reading no bytes at all.
    QTest::newRow("empty file") << QString() << Problem::NotAWorkbook;
}

void TestWorkbook::problems()
{
    QFETCH(QString, file);
    QFETCH(Problem, problem);

    const Workbook workbook = Workbook::read(file.isEmpty() ? QByteArray() : workbookBytes(file));
    QCOMPARE(workbook.problem(), problem);
    // A workbook with a problem exposes no sheets.
    QCOMPARE(workbook.sheetCount(), 0);
    // Each problem must have text to show.
    QVERIFY(!tarmelon::workbook::problemText(problem).isEmpty());
}

QTEST_APPLESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
