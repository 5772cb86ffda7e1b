// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ListAsPdf.h"
#include "export/ListAsPrintout.h"
#include "export/ListPages.h"
#include "export/RussianDate.h"
#include "support/export/ListOfRows.h"
#include "support/export/PdfReader.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using tarmelon::ListPages;
using tarmelon::PageSpan;

namespace {

// The date every list here is made with; the first page is expected to show it written out as «13
// декабря 2026 г.».
const QDate someDay(2026, 12, 13);

// Words that say where they stand: «слово0001 слово0002 …».
QString numberedWords(int count)
{
    QStringList words;
    // Each index is padded to four digits, so 7 gives «слово0007», and every word matches the
    // «слово\d{4}» pattern that rowTallerThanAPageGoesOn collects in order.
    for (int index = 1; index <= count; ++index)
        words << u"слово%1"_s.arg(index, 4, 10, QChar(u'0'));
    return words.join(u' ');
}

// Joins the copies with single spaces; zero times gives an empty string.
QString repeated(const QString &text, int times)
{
    QStringList copies;
    for (int index = 0; index < times; ++index)
        copies << text;
    return copies.join(u' ');
}

// The short list and then one row of each kind that is hard to print.
ListOfRows listWithHardRows()
{
    // Forty ordinary rows, then a name far wider than its column, a 401-letter word with no place
    // to break, a 3000-word cell taller than any page, and one short row that shows the pages go
    // on after it: 44 rows in all.
    ListOfRows list = ListOfRows::numbered(40);
    list.add({repeated(u"Очень длинное наименование общества"_s, 20), u"Союз"_s});
    list.add({u"Имя"_s, u"Тип"_s, u"Лицо"_s, u"А"_s + QString(400, u'я')});
    list.add({numberedWords(3000)});
    list.add({u"После"_s, u"всех"_s});
    return list;
}

// Lays the list out on an in-memory PDF writer and returns its page spans, or an empty vector when
// layOut fails, which pagesFollowOneAnother treats as a failure. The page size is set after
// useListPageLayout so the size asked for is the one in effect.
std::vector<PageSpan> laidOut(const tarmelon::ShownList &list, QPageSize::PageSizeId size = QPageSize::A4)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    tarmelon::useListPageLayout(writer);
    writer.setPageSize(QPageSize(size));
    ListPages pages(list, u"Все организации"_s, someDay);
    if (!pages.layOut(writer))
        return {};
    return pages.pages();
}

class PdfOfList
{
public:
    // path() can be called here because m_folder, a member, is built before the constructor body
    // runs; the file and its folder go away with this object.
    explicit PdfOfList(const tarmelon::ShownList &list, const QString &title = u"Все организации"_s)
    {
        const tarmelon::ExportResult result = tarmelon::writeListAsPdf(list, title, someDay, path());
        if (!result.ok)
            qWarning() << "not written:" << result.errorText;
        ok = result.ok;
    }
    QString path() const { return m_folder.filePath(u"list.pdf"_s); }
    bool ok = false;

private:
    QTemporaryDir m_folder;
};

} // namespace

// Lets ListOfRows be used as a QTest data column.
Q_DECLARE_METATYPE(ListOfRows)

class ListPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void russianDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("written");
        const QStringList months{u"января"_s, u"февраля"_s, u"марта"_s,    u"апреля"_s,  u"мая"_s,    u"июня"_s,
                                 u"июля"_s,   u"августа"_s, u"сентября"_s, u"октября"_s, u"ноября"_s, u"декабря"_s};
        // One row per month, always the 13th, expecting the month in the genitive, as in «13 марта
        // 2026 г.».
        for (int month = 1; month <= 12; ++month)
            QTest::addRow("month %d", month) << QDate(2026, month, 13) << u"13 %1 2026 г."_s.arg(months[month - 1]);
        // A single-digit day is written without a leading zero.
        QTest::newRow("the first of a month, no leading zero") << QDate(2027, 1, 1) << u"1 января 2027 г."_s;
    }

    void russianDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, written);
        QCOMPARE(tarmelon::russianLongDate(date), written);
    }

    void pagesFollowOneAnother_data()
    {
        QTest::addColumn<ListOfRows>("list");
        QTest::addColumn<bool>("rowsSplit");
        QTest::newRow("empty list") << ListOfRows() << false;
        QTest::newRow("a few rows") << ListOfRows::numbered(5) << false;
        QTest::newRow("many short rows") << ListOfRows::numbered(300) << false;
        // Only this set has a row taller than a page, so only here may a row be split.
        QTest::newRow("rows long, very long and taller than a page") << listWithHardRows() << true;
    }

    // Every row is on the pages once, in order, and only a row taller than a
    // page is split, each piece going on where the last ended.
    void pagesFollowOneAnother()
    {
        QFETCH(ListOfRows, list);
        QFETCH(bool, rowsSplit);
        const std::vector<PageSpan> pages = laidOut(list);
        QVERIFY(!pages.empty());
        QCOMPARE(pages.front().firstRow, qint64(0));
        QCOMPARE(pages.front().firstRowFromLine, 0);
        QCOMPARE(pages.back().endRow, list.rowCount());
        bool anySplit = false;
        for (std::size_t index = 1; index < pages.size(); ++index) {
            const PageSpan &before = pages[index - 1];
            const PageSpan &page = pages[index];
            // Every page after the first carries at least part of a row.
            QVERIFY(page.endRow > page.firstRow);
            // A page that starts inside a row goes on with the row the page before ended in, which
            // is before.endRow - 1 because endRow is exclusive, and from the line where that page
            // stopped.
            if (page.firstRowFromLine > 0) {
                anySplit = true;
                QCOMPARE(page.firstRow, before.endRow - 1);
                QCOMPARE(page.firstRowFromLine, before.lastRowToLine);
            } else {
                // Otherwise the page begins with the row right after the last one.
                QCOMPARE(page.firstRow, before.endRow);
            }
        }
        QCOMPARE(anySplit, rowsSplit);
        if (list.rowCount() <= 5)
            QCOMPARE(pages.size(), std::size_t(1));
    }

    void pagesOfTheDevicesSize()
    {
        const ListOfRows list = ListOfRows::numbered(300);
        // The same 300 rows need more A5 pages than A4 pages, so the layout follows the device's
        // page size.
        QVERIFY(laidOut(list, QPageSize::A5).size() > laidOut(list, QPageSize::A4).size());
    }

    void layoutCancels()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        tarmelon::useListPageLayout(writer);
        const ListOfRows list = ListOfRows::numbered(2000);
        ListPages pages(list, u"Все организации"_s, someDay);
        qint64 lastDone = -1;
        // The callback says yes while done is under half of total, so the first call at or past
        // half refuses. lastDone ends as the done value of that refusing call, which must fall
        // before the end.
        QVERIFY(!pages.layOut(writer, [&](qint64 done, qint64 total) {
            lastDone = done;
            return done < total / 2;
        }));
        QVERIFY(lastDone >= 1000 && lastDone < 2000);
        // A cancelled layout keeps no pages.
        QCOMPARE(pages.pageCount(), 0);
    }

    void firstPageSaysWhatWhenHowMany()
    {
        SKIP_WITHOUT_PDF_TOOLS();
        // 83 rows fill more than one page; the title, the long date and the count must be on page
        // 1, and page 2 must not repeat the count.
        const PdfOfList pdf(ListOfRows::numbered(83), u"Казань — Общество"_s);
        QVERIFY(pdf.ok);
        const QString text = pdfText(pdf.path(), 1, 1);
        QVERIFY2(text.contains(u"Казань — Общество"_s), qPrintable(text));
        QVERIFY2(text.contains(u"13 декабря 2026 г."_s), qPrintable(text));
        QVERIFY2(text.contains(u"Организаций: 83"_s), qPrintable(text));
        QVERIFY(pdfPageCount(pdf.path()) > 1);
        QVERIFY(!pdfText(pdf.path(), 2, 2).contains(u"Организаций"_s));
    }

    void everyPageHasTheHeadingsAndItsNumber()
    {
        SKIP_WITHOUT_PDF_TOOLS();
        const ListOfRows list = listWithHardRows();
        const PdfOfList pdf(list);
        QVERIFY(pdf.ok);
        const int count = pdfPageCount(pdf.path());
        // The hard rows need at least three pages; each one must repeat every column heading and
        // show «Стр. n из count», where count is the number of pages in the whole PDF.
        QVERIFY(count >= 3);
        for (int page = 1; page <= count; ++page) {
            const QString text = pdfText(pdf.path(), page, page);
            for (const QString &heading : list.headings())
                QVERIFY2(text.contains(heading), qPrintable(u"page %1 lacks %2"_s.arg(page).arg(heading)));
            QVERIFY2(text.contains(u"Стр. %1 из %2"_s.arg(page).arg(count)), qPrintable(text));
        }
    }

    void rowsInOrderEachOnce()
    {
        SKIP_WITHOUT_PDF_TOOLS();
        const PdfOfList pdf(ListOfRows::numbered(83));
        QVERIFY(pdf.ok);
        const QString text = pdfText(pdf.path());
        qsizetype position = -1;
        for (int index = 1; index <= 83; ++index) {
            // Names are padded to three digits, so «№001» is not found inside «№010». Each name
            // must occur exactly once and after the one before it, so no row is doubled or
            // reordered at a page break.
            const QString name = u"Организация №%1"_s.arg(index, 3, 10, QChar(u'0'));
            QCOMPARE(text.count(name), 1);
            QVERIFY2(text.indexOf(name) > position, qPrintable(name));
            position = text.indexOf(name);
        }
    }

    void cellsPrintedWhole_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::newRow("a long name wraps within its column")
            << 0 << repeated(u"Региональная общественная организация «Дружба народов»"_s, 12);
        // A 305-letter word has no space to wrap at, so it has to be cut mid-word.
        QTest::newRow("a word longer than its column is broken") << 3 << u"Город"_s + QString(300, u'ё');
        // Holds all three line-break forms: \n, \r\n and a lone \r.
        QTest::newRow("line breaks in the text") << 4 << u"ул. Баумана, д. 1\nкорпус 2\r\nподъезд 3\rэтаж 4"_s;
        QTest::newRow("letters the font lacks") << 2 << u"Гогоберидзе Нино (გოგობერიძე ნინო), Əhmədov"_s;
    }

    // Nothing is cut with «…», nothing lost: the cell's characters stand in
    // its column in order, whatever the line breaks.
    void cellsPrintedWhole()
    {
        SKIP_WITHOUT_PDF_TOOLS();
        QFETCH(int, column);
        QFETCH(QString, cell);
        ListOfRows list = ListOfRows::numbered(3);
        // A row of six cells, all short except the one under test.
        QStringList cells(6, u"Краткое"_s);
        cells[column] = cell;
        list.add(cells);
        const PdfOfList pdf(list);
        QVERIFY(pdf.ok);
        const QString text = pdfColumnText(pdf.path(), list.headings(), column);
        // Whitespace is removed on both sides because wrapping and line breaks may put spaces or
        // new lines between any two characters; the characters must still appear whole and in
        // order.
        QVERIFY2(withoutWhitespace(text).contains(withoutWhitespace(cell)), qPrintable(text));
        // U+2026 is the ellipsis, and it must appear nowhere in the document, so no cell was
        // shortened.
        QVERIFY(!pdfText(pdf.path()).contains(QChar(0x2026)));
    }

    // A column sized for what most of its rows hold still keeps a word of a
    // rarer, longer value whole: «Азербайджанцы», not «Азербайджанц» and «ы».
    void aColumnHoldsItsLongestWordsWhole()
    {
        SKIP_WITHOUT_PDF_TOOLS();
        ListOfRows list;
        // Every tenth row (10, 20, 30 and 40) holds «Азербайджанцы» and the others hold «Татары»,
        // which gives 4 and 36.
        for (int index = 1; index <= 40; ++index)
            list.add({repeated(u"Национально-культурная автономия"_s, 3), u"Общество"_s, u"Иванов П. С."_s, u"Казань"_s,
                      repeated(u"ул. Баумана, д. 1"_s, 2), index % 10 == 0 ? u"Азербайджанцы"_s : u"Татары"_s});
        const PdfOfList pdf(list);
        QVERIFY(pdf.ok);
        // Splitting on spaces counts only whole words, so a word broken across two lines would
        // lower the count.
        const QStringList words = pdfColumnText(pdf.path(), list.headings(), 5).split(u' ');
        QCOMPARE(words.count(u"Азербайджанцы"_s), 4);
        QCOMPARE(words.count(u"Татары"_s), 36);
    }

    void rowTallerThanAPageGoesOn()
    {
        SKIP_WITHOUT_PDF_TOOLS();
        const PdfOfList pdf(listWithHardRows());
        QVERIFY(pdf.ok);
        const QString text = pdfText(pdf.path());
        QStringList found;
        // Collects every numbered word in document order; all 3000 must come back in sequence
        // across the pages the row spans.
        for (const QRegularExpressionMatch &match : QRegularExpression(u"слово\\d{4}"_s).globalMatch(text))
            found << match.captured();
        QCOMPARE(found.join(u' '), numberedWords(3000));
        // Its pages go on past it with the row after it.
        const int count = pdfPageCount(pdf.path());
        const QString lastPage = pdfText(pdf.path(), count, count);
        QVERIFY(lastPage.contains(u"После"_s));
        QVERIFY(lastPage.contains(u"слово3000"_s));
        // «После» is on the last page but not the page before it, so the row after the tall one
        // starts on the same page where the tall row ends.
        QVERIFY(!pdfText(pdf.path(), count - 1, count - 1).contains(u"После"_s));
    }

    void pdfIsA4Landscape()
    {
        SKIP_WITHOUT_PDF_TOOLS();
        const PdfOfList pdf(ListOfRows::numbered(3));
        QVERIFY(pdf.ok);
        // 842 by 595 points, wide side first, is A4 landscape.
        QCOMPARE(pdfPageSize(pdf.path()), u"842 x 595 pts (A4)"_s);
    }

    // The person's choice in the print preview stands, and a range of pages
    // prints those pages numbered as in the whole.
    void printerAsSetUp()
    {
        SKIP_WITHOUT_PDF_TOOLS();
        QTemporaryDir folder;
        const QString path = folder.filePath(u"printed.pdf"_s);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        tarmelon::useListPageLayout(printer);
        // Portrait is set after useListPageLayout, the way a choice made in the preview comes
        // after the defaults, and the printout must keep it.
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        const tarmelon::ExportResult result = tarmelon::writeListAsPrintout(ListOfRows::numbered(200),
                                                                            u"Все организации"_s, someDay, printer);
        QVERIFY2(result.ok, qPrintable(result.errorText));
        // Only pages 2 and 3 are printed, so the file has two pages.
        QCOMPARE(pdfPageCount(path), 2);
        // 595 by 842 points is A4 portrait.
        QCOMPARE(pdfPageSize(path), u"595 x 842 pts (A4)"_s);
        // The first printed page is numbered 2 out of the whole list's page count, not 1 of 2.
        QVERIFY(QRegularExpression(u"Стр\\. 2 из \\d+"_s).match(pdfText(path, 1, 1)).hasMatch());
        QVERIFY(QRegularExpression(u"Стр\\. 3 из \\d+"_s).match(pdfText(path, 2, 2)).hasMatch());
    }
};

QTEST_MAIN(ListPagesTest)
#include "tst_listpages.moc"
