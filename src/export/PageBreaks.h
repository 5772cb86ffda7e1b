// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <vector>

namespace tarmelon {

// The rows on one page: [firstRow, endRow), the first of them from line
// firstRowFromLine and the last up to line lastRowToLine (exclusive), which
// is short of the row's own count when the row goes on to the next page.
// A page of an empty list holds no row.
struct PageSpan
{
    qint64 firstRow = 0;
    int firstRowFromLine = 0;
    qint64 endRow = 0;
    int lastRowToLine = 0;

    bool operator==(const PageSpan &) const = default;
};

// Pours the rows, in order and each some lines tall, into pages. A row that
// does not fit what is left of a page goes whole to the next one; only a row
// taller than a page is split, filling pages until it ends.
class PageBreaker
{
public:
    // The room is the height a page has for rows under the column headings;
    // a row takes its padding and its lines.
    PageBreaker(qreal firstPageRoom, qreal laterPageRoom, qreal lineHeight, qreal rowPadding);

    void addRow(int lineCount);
    // Every page, at least one.
    const std::vector<PageSpan> &pages() const { return m_pages; }

private:
    int linesFitting(qreal room) const;
    void place(qint64 row, int fromLine, int toLine);
    void startPage();

    qreal m_laterPageRoom;
    qreal m_lineHeight;
    qreal m_rowPadding;
    qreal m_roomLeft;
    qint64 m_rowCount = 0;
    std::vector<PageSpan> m_pages;
};

} // namespace tarmelon
