// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/OrgTable.h"

#include <QStringList>

#include <array>
#include <string_view>

namespace tarmelon {

// The list as a person sees it: its six headings and its rows in their
// order, each cell as the UTF-8 text shown. Every export writes it, never
// asking the catalogue again, so that what is shown is what is written; and
// the tree is made from it when it holds every record.
class ShownList
{
public:
    static constexpr int ColumnCount = orgColumnCount;
    using Row = std::array<std::string_view, ColumnCount>;

    virtual ~ShownList();

    virtual QStringList headings() const = 0;
    virtual qint64 rowCount() const = 0;
    // The cells stay valid until the list changes.
    virtual Row row(qint64 index) const = 0;
};

} // namespace tarmelon
