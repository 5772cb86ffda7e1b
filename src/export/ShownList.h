// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <array>
#include <string_view>

namespace tarmelon {

// The list as a person sees it, which is what every export writes: its six
// headings and its rows in their order, each cell as the UTF-8 text shown.
// Exports never ask the catalogue again; what is shown is what is written.
class ShownList
{
public:
    static constexpr int ColumnCount = 6;
    using Row = std::array<std::string_view, ColumnCount>;

    virtual ~ShownList();

    virtual QStringList headings() const = 0;
    virtual qint64 rowCount() const = 0;
    // The cells stay valid until the list changes.
    virtual Row row(qint64 index) const = 0;
};

} // namespace tarmelon
