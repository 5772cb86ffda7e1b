// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/RowLines.h"

#include "export/CellText.h"
#include "export/PageGeometry.h"

#include <algorithm>

namespace tarmelon {

namespace {

// Long values hardly recur, and a column of unique names would only fill
// the memory: those are set every time, and the memory starts afresh when full.
constexpr qsizetype longestKept = 200;
constexpr qsizetype mostKept = 20000;

} // namespace

RowLines::RowLines(const PageGeometry &geometry)
    : m_geometry(geometry)
{
}

int RowLines::of(const ShownList::Row &row)
{
    int lines = 1;
    for (std::size_t column = 0; column < row.size(); ++column) {
        const QString text = cellText(row[column]);
        QHash<QString, int> &known = m_known[column];
        const auto found = known.constFind(text);
        int cellLines = 0;
        if (found != known.cend()) {
            cellLines = *found;
        } else {
            cellLines = m_geometry.wrapCell(column, text).lineCount();
            if (text.size() <= longestKept) {
                if (known.size() >= mostKept)
                    known.clear();
                known.insert(text, cellLines);
            }
        }
        lines = std::max(lines, cellLines);
    }
    return lines;
}

} // namespace tarmelon
