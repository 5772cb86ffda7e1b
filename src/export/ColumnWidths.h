// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShownList.h"

#include <array>

namespace tarmelon {

struct DeviceFont;

using ColumnWidths = std::array<qreal, ShownList::ColumnCount>;

// Shares the table's width among the columns by what they typically hold, so
// that a column of long names gets more room than one of cities. Each column
// keeps at least room for a short word, the longest word of its heading and
// the longest word it holds (up to an even share of the table); what is left
// beyond what the texts want is shared in proportion.
// The widths include the cells' padding on both sides.
ColumnWidths shareColumnWidths(const ShownList &list, const DeviceFont &body, const DeviceFont &heading,
                               qreal tableWidth, qreal cellPadding);

} // namespace tarmelon
