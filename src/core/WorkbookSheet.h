// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarmelon::workbook {

// One row of a sheet that holds anything: its number as the spreadsheet shows
// it (from 1, rows above it counted whether empty or not), and its cells from
// column A to the sheet's last column that holds anything, each the UTF-8 text
// a person sees in it, empty for an empty cell.
struct Row
{
    qint64 number = 0;
    // Views into the sheet; valid as long as the sheet.
    std::vector<std::string_view> cells;
};

// The cells of one sheet, as a person sees them. A copy shares the cells.
class Sheet
{
public:
    Sheet();

    // How many rows hold anything, and how many columns the widest one spans.
    qint64 rowCount() const;
    qsizetype columnCount() const;

private:
    friend class SheetBuilder;
    friend class SheetReader;
    struct Cells;
    std::shared_ptr<const Cells> m_cells;
};

// The rows of a sheet that hold anything, from the top, as CSV's records are
// read: a row of empty cells only is no row.
//
//     SheetReader reader(sheet);
//     for (Row row; reader.next(row);) { … }
class SheetReader
{
public:
    explicit SheetReader(Sheet sheet);

    // Reads the next row into the given one; false after the last.
    bool next(Row &row);

    // The rows read so far and all of them, for a progress bar.
    qint64 position() const { return m_rowsRead; }
    qint64 size() const { return m_sheet.rowCount(); }

    // Where the next row starts, and a way back to a row read before, for
    // next() to read it again (the rows read count on from there).
    std::size_t place() const { return m_nextCell; }
    void seek(std::size_t place) { m_nextCell = place; }

private:
    Sheet m_sheet;
    std::size_t m_nextCell = 0;
    qint64 m_rowsRead = 0;
};

// Gathers a sheet's cells as a workbook's reader finds them, in any order, and
// makes the sheet. Rows and columns count from 0 here; a cell written twice
// keeps its last text.
class SheetBuilder
{
public:
    // The most any one sheet holds: a spreadsheet's rows and columns, and a
    // budget of cells and text past which a file is taken for a bomb, not a
    // catalogue (a million rows of six long cells fit well within it).
    static constexpr std::int64_t maxRows = 1048576;
    static constexpr std::int64_t maxColumns = 16384;
    static constexpr std::size_t maxCells = 64'000'000;
    static constexpr std::size_t maxTextBytes = std::size_t{1} << 31;

    SheetBuilder();
    ~SheetBuilder();

    // A cell's text in the sheet's own bytes.
    struct Text
    {
        std::uint64_t offset = 0;
        std::uint32_t length = 0;
    };
    // The sheet's bytes, to which a reader appends a cell's text piece by
    // piece; take() then names what was appended since start.
    std::string &bytes();
    Text take(std::size_t start) const;
    // Appends to the bytes, unless that goes past the budget below.
    void append(std::string_view text);

    // Makes room at once for a sheet of about this many bytes of XML, so that
    // a large sheet's text is not copied over and over as it grows, in large
    // pages, so that it is not mapped in thousands of small ones.
    void reserveFor(std::uint64_t xmlBytes);

    // Adds a cell; empty text adds nothing, nor does a cell outside a
    // spreadsheet's rows and columns. One text may stand in many cells.
    void add(std::int64_t row, std::int64_t column, Text text);
    void add(std::int64_t row, std::int64_t column, std::string_view text);
    // A merged range: only its first cell shows; the others are empty.
    void merge(std::int64_t firstRow, std::int64_t firstColumn, std::int64_t lastRow, std::int64_t lastColumn);

    // Whether the cells or text went past the budget above; from then on,
    // nothing more is added.
    bool tooLarge() const { return m_tooLarge; }

    Sheet finish();

private:
    struct Range
    {
        std::int64_t firstRow, firstColumn, lastRow, lastColumn;
    };
    void dropMergedAway();

    std::unique_ptr<Sheet::Cells> m_cells;
    std::vector<Range> m_merged;
    bool m_sorted = true;
    bool m_tooLarge = false;
};

} // namespace tarmelon::workbook
