// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/ResultListModel.h"

#include "core/DbText.h"
#include "core/OrgTable.h"

#include <array>
#include <cstring>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

std::string_view cellOf(const std::string &row, int column)
{
    std::size_t start = 0;
    for (int i = 0; i < column; ++i)
        start = row.find('\0', start) + 1;
    const std::size_t end = row.find('\0', start);
    return std::string_view(row).substr(start, end == std::string::npos ? std::string::npos : end - start);
}

QStringList headingsOfTheList()
{
    QStringList headings;
    for (const std::u16string_view heading : tarmelon::orgColumnHeadings)
        headings.append(QStringView(heading).toString());
    return headings;
}

} // namespace

ResultListModel::ResultListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ResultListModel::appendRow(const char *const *values, int valueCount)
{
    std::array<std::string_view, CellCount> cells;
    std::size_t total = CellCount - 1;
    for (int i = 0; i < CellCount; ++i) {
        const char *value = i < valueCount ? values[i] : nullptr;
        if (value == nullptr)
            continue;
        const std::string_view text(value, std::strlen(value));
        if (tarmelon::isWellFormedUtf8(text.data(), text.size())) {
            cells[static_cast<std::size_t>(i)] = text;
            total += text.size();
        }
    }
    std::string row;
    row.reserve(total);
    for (int i = 0; i < CellCount; ++i) {
        if (i > 0)
            row.push_back('\0');
        row.append(cells[static_cast<std::size_t>(i)]);
    }
    m_rows.push_back(std::move(row));
    if (m_appendDepth == 0)
        announceAppendedRows();
}

void ResultListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_announcedRows = 0;
    endResetModel();
}

void ResultListModel::beginAppending()
{
    ++m_appendDepth;
}

void ResultListModel::endAppending()
{
    if (--m_appendDepth == 0)
        announceAppendedRows();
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
    return QStringView(tarmelon::orgColumnHeadings[static_cast<std::size_t>(section)]).toString();
}

QStringList ResultListModel::Shown::headings() const
{
    return headingsOfTheList();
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
    for (int column = 0; column < ColumnCount; ++column) {
        const std::size_t end = column + 1 < ColumnCount ? kept.find('\0', start) : kept.size();
        cells[static_cast<std::size_t>(column)] = kept.substr(start, end - start);
        start = end + 1;
    }
    return cells;
}
