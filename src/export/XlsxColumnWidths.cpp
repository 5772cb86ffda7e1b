// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/XlsxColumnWidths.h"

#include <algorithm>

namespace tarmelon {

namespace {

// A character's room beyond the text, so that it does not touch the border;
// the filter's button covers about two more at a heading's end.
constexpr double Margin = 1;
constexpr double FilterButton = 2;

} // namespace

XlsxColumnWidths::XlsxColumnWidths(const QStringList &headings)
{
    for (int column = 0; column < ShownList::ColumnCount && column < headings.size(); ++column)
        m_headingLength[column] = headings[column].toUcs4().size();
}

double XlsxColumnWidths::width(int column) const
{
    const double text = std::min(static_cast<double>(m_longest[column]) + Margin, Widest);
    const double heading = static_cast<double>(m_headingLength[column]) + Margin + FilterButton;
    return std::max(text, heading);
}

} // namespace tarmelon
