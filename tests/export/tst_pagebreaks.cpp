// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/PageBreaks.h"

#include <QTest>

using namespace Qt::StringLiterals;
using tarmelon::PageBreaker;
using tarmelon::PageSpan;

namespace {

// A page written as «firstRow.fromLine-lastRow.toLine», the last row's line
// exclusive; «-» for a page without rows.
QString described(const std::vector<PageSpan> &pages)
{
    QStringList described;
    for (const PageSpan &page : pages) {
        if (page.endRow == page.firstRow)
            described << u"-"_s;
        else
            described << u"%1.%2-%3.%4"_s.arg(page.firstRow)
                             .arg(page.firstRowFromLine)
                             .arg(page.endRow - 1)
                             .arg(page.lastRowToLine);
    }
    return described.join(u" | "_s);
}

} // namespace

class PageBreaksTest : public QObject
{
    Q_OBJECT

private slots:
    // Lines 10 high, every row (or piece of one) 2 more for its padding.
    void rowsIntoPages_data()
    {
        QTest::addColumn<double>("firstPageRoom");
        QTest::addColumn<double>("laterPageRoom");
        QTest::addColumn<QList<int>>("rowLines");
        QTest::addColumn<QString>("pages");

        QTest::newRow("no rows: one empty page") << 100.0 << 100.0 << QList<int>{} << u"-"_s;
        QTest::newRow("a few rows on one page") << 100.0 << 100.0 << QList<int>{1, 1, 1} << u"0.0-2.1"_s;
        // Three rows of 12 fill exactly 36, and no empty page follows.
        QTest::newRow("rows filling the page leave no empty page after it")
            << 36.0 << 36.0 << QList<int>{1, 1, 1} << u"0.0-2.1"_s;
        QTest::newRow("one row more starts a page") << 36.0 << 36.0 << QList<int>{1, 1, 1, 1} << u"0.0-2.1 | 3.0-3.1"_s;
        // The first two rows use 24; the third needs 32 more, which makes 56 and is over 40, so it
        // moves whole.
        QTest::newRow("a row that does not fit goes whole to the next page")
            << 40.0 << 40.0 << QList<int>{1, 1, 3} << u"0.0-1.1 | 2.0-2.3"_s;
        // The first page takes two rows (24); a later page takes four (48).
        QTest::newRow("the first page has less room under the title")
            << 24.0 << 48.0 << QList<int>{1, 1, 1, 1, 1, 1} << u"0.0-1.1 | 2.0-5.1"_s;
        // Each page holds (52 - 2) / 10 = 5 lines, so 12 lines split 5, 5 and 2.
        QTest::newRow("a row taller than a page goes on over pages")
            << 52.0 << 52.0 << QList<int>{12} << u"0.0-0.5 | 0.5-0.10 | 0.10-0.12"_s;
        // After one row of 12, 40 is left; less 2 for padding, that is 3 lines, so the tall row
        // starts on the first page.
        QTest::newRow("a tall row starts under rows where three of its lines fit")
            << 52.0 << 52.0 << QList<int>{1, 12, 1} << u"0.0-1.3 | 1.3-1.8 | 1.8-1.12 | 2.0-2.1"_s;
        // After three rows, 16 is left, which is only one line, so the tall row starts on a new
        // page.
        QTest::newRow("a tall row starts on a new page where fewer fit")
            << 52.0 << 52.0 << QList<int>{1, 1, 1, 12} << u"0.0-2.1 | 3.0-3.5 | 3.5-3.10 | 3.10-3.12"_s;
        // 5 of the 7 lines fill page one; the other 2 use 22 on page two, and the next two rows
        // add 24, which fits in 52.
        QTest::newRow("the rest of a split row shares its page with the next rows")
            << 52.0 << 52.0 << QList<int>{7, 1, 1} << u"0.0-0.5 | 0.5-2.1"_s;
        // Room 5 is less than one line plus padding, yet each page still takes one line, so the
        // layout always moves forward.
        QTest::newRow("a page lower than a line still takes one line a page")
            << 5.0 << 5.0 << QList<int>{1, 2} << u"0.0-0.1 | 1.0-1.1 | 1.1-1.2"_s;
        // Zero lines count as one: 12 each.
        QTest::newRow("an empty row is one line high") << 100.0 << 100.0 << QList<int>{0, 0} << u"0.0-1.1"_s;
    }

    void rowsIntoPages()
    {
        QFETCH(double, firstPageRoom);
        QFETCH(double, laterPageRoom);
        QFETCH(QList<int>, rowLines);
        QFETCH(QString, pages);

        // Line height 10 and padding 2, as the data rows assume.
        PageBreaker breaker(firstPageRoom, laterPageRoom, 10, 2);
        for (const int lines : rowLines)
            breaker.addRow(lines);
        QCOMPARE(described(breaker.pages()), pages);
    }
};

QTEST_APPLESS_MAIN(PageBreaksTest)
#include "tst_pagebreaks.moc"
