// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShownList.h"

#include <QHash>
#include <QString>

#include <array>

namespace tarmelon {

struct PageGeometry;

// How many lines each row of a list takes on the pages. A column's values
// recur from row to row (a type, a city, a nationality), and each distinct
// value is set in its column only once.
class RowLines
{
public:
    explicit RowLines(const PageGeometry &geometry);

    int of(const ShownList::Row &row);

private:
    const PageGeometry &m_geometry;
    std::array<QHash<QString, int>, ShownList::ColumnCount> m_known;
};

} // namespace tarmelon
