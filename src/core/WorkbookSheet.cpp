// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WorkbookSheet.h"

#include "core/LargePageMemory.h"

#include <algorithm>

namespace tarmelon::workbook {

// All of a sheet's text sits in one string, and each cell names its slice of it by offset and
// length, so one text may serve many cells.
struct Sheet::Cells
{
    struct Cell
    {
        std::uint64_t offset;
        std::uint32_t row;
        std::uint32_t column;
        // UINT32_MAX here marks a cell merged away until dropMergedAway() erases it.
        std::uint32_t length;
    };
    std::string bytes;
    // In the order of rows, then columns; one per cell that holds anything.
    std::vector<Cell> cells;
    // Counts the rows that hold anything, not the number of the last row.
    qint64 rowCount = 0;
    qsizetype columnCount = 0;
};

Sheet::Sheet()
    : m_cells(std::make_shared<const Cells>())
{
}

qint64 Sheet::rowCount() const
{
    return m_cells->rowCount;
}

qsizetype Sheet::columnCount() const
{
    return m_cells->columnCount;
}

SheetReader::SheetReader(Sheet sheet)
    : m_sheet(std::move(sheet))
{
}

bool SheetReader::next(Row &row)
{
    const Sheet::Cells &cells = *m_sheet.m_cells;
    if (m_nextCell >= cells.cells.size())
        return false;
    // Cells are sorted by row, then column, so each row is one run of cells. Cells in rows 0, 0
    // and 4 give two rows, numbered 1 and 5.
    const std::uint32_t number = cells.cells[m_nextCell].row;
    row.number = static_cast<qint64>(number) + 1;
    // Every row is as wide as the sheet, with empty views wherever no cell is.
    row.cells.assign(static_cast<std::size_t>(cells.columnCount), std::string_view());
    for (; m_nextCell < cells.cells.size() && cells.cells[m_nextCell].row == number; ++m_nextCell) {
        const Sheet::Cells::Cell &cell = cells.cells[m_nextCell];
        row.cells[cell.column] = std::string_view(cells.bytes).substr(cell.offset, cell.length);
    }
    ++m_rowsRead;
    return true;
}

SheetBuilder::SheetBuilder()
    : m_cells(std::make_unique<Sheet::Cells>())
{
}

SheetBuilder::~SheetBuilder() = default;

std::string &SheetBuilder::bytes()
{
    return m_cells->bytes;
}

void SheetBuilder::append(std::string_view text)
{
    // Once the text is past the budget, the flag stays set, so later appends are dropped even when
    // they would fit.
    if (m_cells->bytes.size() + text.size() > maxTextBytes)
        m_tooLarge = true;
    if (!m_tooLarge)
        m_cells->bytes += text;
}

SheetBuilder::Text SheetBuilder::take(std::size_t start) const
{
    const std::size_t end = m_cells->bytes.size();
    // A start past the end gives an empty Text, which add() ignores.
    start = std::min(start, end);
    return {start, static_cast<std::uint32_t>(std::min<std::size_t>(end - start, UINT32_MAX))};
}

void SheetBuilder::reserveFor(std::uint64_t xmlBytes)
{
    // A cell's text takes about half its XML, a cell some 30 bytes of it or
    // more; room never touched costs no memory (beyond the large page it
    // ends in). What the file claims is bounded, as it may claim anything.
    const std::uint64_t bytes = std::min<std::uint64_t>(xmlBytes / 2, maxTextBytes / 8);
    // For 100 MB of XML this reserves 50 MB of text and about 3.1 million cells. The caps are 256
    // MiB of text and 8 million cells.
    m_cells->bytes.reserve(static_cast<std::size_t>(bytes));
    m_cells->cells.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(xmlBytes / 32, maxCells / 8)));
    adviseLargePages(m_cells->bytes.data(), m_cells->bytes.capacity());
    adviseLargePages(m_cells->cells.data(), m_cells->cells.capacity() * sizeof(Sheet::Cells::Cell));
}

void SheetBuilder::add(std::int64_t row, std::int64_t column, Text text)
{
    // A cell out of range is skipped without setting the flag; only the budgets below set it.
    if (text.length == 0 || row < 0 || row >= maxRows || column < 0 || column >= maxColumns || m_tooLarge)
        return;
    if (m_cells->cells.size() >= maxCells || m_cells->bytes.size() > maxTextBytes) {
        m_tooLarge = true;
        return;
    }
    std::vector<Sheet::Cells::Cell> &cells = m_cells->cells;
    const Sheet::Cells::Cell cell{text.offset, static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column),
                                  text.length};
    // A cell that does not come strictly after the previous one, the same place again included,
    // leaves the cells for finish() to sort.
    if (!cells.empty()) {
        const Sheet::Cells::Cell &last = cells.back();
        if (cell.row < last.row || (cell.row == last.row && cell.column <= last.column))
            m_sorted = false;
    }
    cells.push_back(cell);
}

void SheetBuilder::add(std::int64_t row, std::int64_t column, std::string_view text)
{
    if (text.empty() || m_tooLarge)
        return;
    const std::size_t start = m_cells->bytes.size();
    m_cells->bytes += text;
    add(row, column, take(start));
}

void SheetBuilder::merge(std::int64_t firstRow, std::int64_t firstColumn, std::int64_t lastRow, std::int64_t lastColumn)
{
    // A range of one cell, or one whose last row or column comes before its first, merges nothing.
    if (firstRow <= lastRow && firstColumn <= lastColumn && (firstRow < lastRow || firstColumn < lastColumn))
        m_merged.push_back({firstRow, firstColumn, lastRow, lastColumn});
}

void SheetBuilder::dropMergedAway()
{
    using Cell = Sheet::Cells::Cell;
    std::vector<Cell> &cells = m_cells->cells;
    constexpr std::uint32_t mergedAway = UINT32_MAX;
    for (const Range &range : m_merged) {
        // This relies on the cells being sorted. It finds the range's first row, scans to its last
        // row, and marks every cell in the range's columns except the top-left one. Marking a cell
        // twice does no harm, so overlapping ranges need no care.
        auto it = std::lower_bound(cells.begin(), cells.end(), range.firstRow,
                                   [](const Cell &cell, std::int64_t row) { return cell.row < row; });
        for (; it != cells.end() && it->row <= range.lastRow; ++it) {
            const bool first = it->row == range.firstRow && it->column == range.firstColumn;
            if (!first && it->column >= range.firstColumn && it->column <= range.lastColumn)
                it->length = mergedAway;
        }
    }
    std::erase_if(cells, [](const Cell &cell) { return cell.length == mergedAway; });
}

Sheet SheetBuilder::finish()
{
    using Cell = Sheet::Cells::Cell;
    std::vector<Cell> &cells = m_cells->cells;
    if (!m_sorted) {
        // The sort is stable, so cells at one place stay in the order they were added.
        std::stable_sort(cells.begin(), cells.end(), [](const Cell &a, const Cell &b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        // A cell written twice: the later text stands.
        auto last = std::unique(cells.rbegin(), cells.rend(),
                                [](const Cell &a, const Cell &b) { return a.row == b.row && a.column == b.column; });
        // unique over reverse iterators kept the last-added cell of each place and packed the kept
        // cells at the back, so the surplus lies before last.base(). For example, "a" then "b" in
        // A1 leaves "b".
        cells.erase(cells.begin(), last.base());
    }
    // Merges are applied after duplicates are gone, so they act on the text each place finally
    // holds.
    dropMergedAway();
    qint64 rows = 0;
    std::uint32_t columns = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i == 0 || cells[i].row != cells[i - 1].row)
            ++rows;
        // The width is the highest column plus one: cells in columns 0 and 5 make the sheet six
        // columns wide.
        columns = std::max(columns, cells[i].column + 1);
    }
    m_cells->rowCount = rows;
    m_cells->columnCount = static_cast<qsizetype>(columns);
    Sheet sheet;
    sheet.m_cells = std::move(m_cells);
    // The builder is left fresh and empty, so it can make another sheet.
    m_cells = std::make_unique<Sheet::Cells>();
    m_merged.clear();
    m_sorted = true;
    return sheet;
}

} // namespace tarmelon::workbook
