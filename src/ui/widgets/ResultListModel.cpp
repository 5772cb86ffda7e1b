// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/ResultListModel.h"

#include "core/DbText.h"
#include "core/LargePageMemory.h"
#include "core/OrgTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// Rows are kept in chunks of about this size, one after another, in large
// pages: a million rows are mapped with a few hundred faults.
constexpr std::size_t ChunkBytes = 2 * tarmelon::LargePageBytes;

std::string_view cellOf(std::string_view row, int column)
{
    std::size_t start = 0;
    for (int i = 0; i < column; ++i)
        start = row.find('\0', start) + 1;
    const std::size_t end = row.find('\0', start);
    return row.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

} // namespace

ResultListModel::ResultListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

ResultListModel::Cells ResultListModel::shownCells(const char *const *values, int valueCount)
{
    Cells cells;
    for (int i = 0; i < CellCount && i < valueCount; ++i) {
        if (const char *value = values[i])
            cells[static_cast<std::size_t>(i)] = tarmelon::shownUtf8({value, std::strlen(value)});
    }
    return cells;
}

void ResultListModel::appendRow(const Cells &cells)
{
    std::size_t total = CellCount - 1;
    for (const std::string_view cell : cells)
        total += cell.size();
    // Room in the chunk in use, or the next: a row never moves once kept, and
    // a million rows cost no million allocations. The chunks of an earlier
    // fill are used again, as the memory they hold is already mapped.
    while (m_chunkInUse >= m_chunks.size() || m_chunks[m_chunkInUse].size - m_chunkUsed < total) {
        if (m_chunkInUse < m_chunks.size() && m_chunkUsed > 0) {
            ++m_chunkInUse;
            m_chunkUsed = 0;
            continue;
        }
        if (m_chunkInUse < m_chunks.size()) {
            // Too small for this row even when empty: a chunk of the row's size replaces it.
            m_chunks.erase(m_chunks.begin() + static_cast<std::ptrdiff_t>(m_chunkInUse));
        }
        const std::size_t size = tarmelon::inLargePages(std::max(ChunkBytes, total));
        m_chunks.insert(m_chunks.begin() + static_cast<std::ptrdiff_t>(m_chunkInUse),
                        Chunk{tarmelon::allocateLargePages(size), size});
        m_chunkUsed = 0;
    }
    char *const start = m_chunks[m_chunkInUse].memory.get() + m_chunkUsed;
    char *next = start;
    for (int i = 0; i < CellCount; ++i) {
        if (i > 0)
            *next++ = '\0';
        const std::string_view cell = cells[static_cast<std::size_t>(i)];
        next = std::copy(cell.begin(), cell.end(), next);
    }
    m_rows.emplace_back(start, total);
    m_chunkUsed += total;
    if (m_appendDepth == 0)
        announceAppendedRows();
}

void ResultListModel::clear()
{
    beginResetModel();
    // The chunks stay for the next fill: mapped already, they cost it no page
    // faults. Its end gives back those it did not need.
    m_rows.clear();
    m_chunkInUse = 0;
    m_chunkUsed = 0;
    m_announcedRows = 0;
    endResetModel();
}

void ResultListModel::beginAppending()
{
    ++m_appendDepth;
}

void ResultListModel::endAppending()
{
    if (--m_appendDepth > 0)
        return;
    // Ten rows found after a million listed hold no million rows' memory.
    if (m_chunkInUse + 1 < m_chunks.size())
        m_chunks.erase(m_chunks.begin() + static_cast<std::ptrdiff_t>(m_chunkInUse + 1), m_chunks.end());
    announceAppendedRows();
}

std::size_t ResultListModel::bytesHeld() const
{
    std::size_t held = 0;
    for (const Chunk &chunk : m_chunks)
        held += chunk.size;
    return held;
}

void ResultListModel::announceAppendedRows()
{
    const int total = static_cast<int>(m_rows.size());
    if (total == m_announcedRows)
        return;
    beginInsertRows({}, m_announcedRows, total - 1);
    m_announcedRows = total;
    endInsertRows();
}

QString ResultListModel::cellText(int row, int column) const
{
    const std::string_view cell = cellOf(m_rows.at(static_cast<std::size_t>(row)), column);
    return tarmelon::textOfUtf8(cell.data(), cell.size());
}

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_announcedRows;
}

int ResultListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : CellCount;
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
        return {};
    return cellText(index.row(), index.column());
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= CellCount)
        return {};
    return QStringView(tarmelon::orgColumns[static_cast<std::size_t>(section)].heading).toString();
}

QStringList ResultListModel::Shown::headings() const
{
    return tarmelon::orgColumnHeadings();
}

qint64 ResultListModel::Shown::rowCount() const
{
    return m_model.m_announcedRows;
}

tarmelon::ShownList::Row ResultListModel::Shown::row(qint64 index) const
{
    // The cells of a kept row follow one another, each ended by a NUL but the last.
    const std::string_view kept = m_model.m_rows[static_cast<std::size_t>(index)];
    Row cells;
    std::size_t start = 0;
    for (int column = 0; column < CellCount; ++column) {
        const std::size_t end = column + 1 < CellCount ? kept.find('\0', start) : kept.size();
        cells[static_cast<std::size_t>(column)] = kept.substr(start, end - start);
        start = end + 1;
    }
    return cells;
}
