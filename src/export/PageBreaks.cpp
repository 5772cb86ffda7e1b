// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/PageBreaks.h"

#include <algorithm>
#include <cmath>

namespace tarmelon {

namespace {

// A row taller than a page starts where it stands only if this many of its
// lines fit there; a line or two alone at the foot of a page reads badly.
constexpr int leastLinesOfSplitRow = 3;

} // namespace

PageBreaker::PageBreaker(qreal firstPageRoom, qreal laterPageRoom, qreal lineHeight, qreal rowPadding)
    : m_laterPageRoom(laterPageRoom)
    , m_lineHeight(lineHeight)
    , m_rowPadding(rowPadding)
    , m_roomLeft(firstPageRoom)
    , m_pages(1)
{
}

int PageBreaker::linesFitting(qreal room) const
{
    // A hair of tolerance, so that lines that exactly fill the room fit
    // whatever the rounding of the sum.
    const qreal lines = std::floor((room - m_rowPadding) / m_lineHeight + 1e-6);
    return lines < 0 ? 0 : static_cast<int>(std::min<qreal>(lines, 1 << 30));
}

void PageBreaker::addRow(int lineCount)
{
    lineCount = std::max(lineCount, 1);
    const qint64 row = m_rowCount++;
    int fromLine = 0;
    while (fromLine < lineCount) {
        const int remaining = lineCount - fromLine;
        const int fitting = linesFitting(m_roomLeft);
        if (remaining <= fitting) {
            place(row, fromLine, lineCount);
            return;
        }
        const PageSpan &page = m_pages.back();
        if (page.endRow > page.firstRow) {
            const bool wholeFitsNextPage = fromLine == 0 && lineCount <= linesFitting(m_laterPageRoom);
            if (wholeFitsNextPage || fitting < leastLinesOfSplitRow) {
                startPage();
                continue;
            }
        }
        // A page too low for even one line still takes one, so that every
        // row ends somewhere.
        const int toLine = fromLine + std::max(fitting, 1);
        place(row, fromLine, toLine);
        fromLine = toLine;
        if (fromLine < lineCount)
            startPage();
    }
}

void PageBreaker::place(qint64 row, int fromLine, int toLine)
{
    PageSpan &page = m_pages.back();
    if (page.endRow == page.firstRow) {
        page.firstRow = row;
        page.firstRowFromLine = fromLine;
    }
    page.endRow = row + 1;
    page.lastRowToLine = toLine;
    m_roomLeft -= m_rowPadding + (toLine - fromLine) * m_lineHeight;
}

void PageBreaker::startPage()
{
    m_pages.emplace_back();
    m_roomLeft = m_laterPageRoom;
}

} // namespace tarmelon
