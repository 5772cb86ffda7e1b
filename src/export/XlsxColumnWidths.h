// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShownList.h"

#include <QStringList>

#include <array>

namespace tarmelon {

// How wide each column of the sheet is, in Excel's unit (about one character):
// wide enough for its longest text up to a limit past which a column would push
// the others off the screen, and never narrower than its heading with the
// filter's button beside it.
class XlsxColumnWidths
{
public:
    static constexpr double Widest = 60;

    explicit XlsxColumnWidths(const QStringList &headings);

    void fit(int column, qsizetype characters)
    {
        if (characters > m_longest[column])
            m_longest[column] = characters;
    }
    double width(int column) const;

private:
    std::array<qsizetype, ShownList::ColumnCount> m_headingLength{};
    std::array<qsizetype, ShownList::ColumnCount> m_longest{};
};

} // namespace tarmelon
