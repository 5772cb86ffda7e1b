// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <array>
#include <cstddef>
#include <string_view>

namespace tarmelon {

// The columns of org after the statement's fixed opening; rows are taken apart
// by position, so their order is binding.
inline constexpr std::string_view orgTableColumns =
    "org(`id` integer primary key autoincrement, `name` varchar(128), `type` varchar(128), "
    "`director` varchar(128), `city` varchar(128), `address` varchar(128), `etn` varchar(128))";

// The table statement run at every start: it makes org when the file has none
// and leaves any existing org as it is.
inline constexpr std::string_view orgTableOpening = "create table if not exists ";

// How the engine keeps a table made by that statement in its schema: "CREATE
// TABLE" in capitals, without "if not exists", the rest as written.
inline constexpr std::string_view orgTableStoredOpening = "CREATE TABLE ";

// The catalogue's columns after the record's id, in org's order, which is also
// the order the list shows them in and a saved list writes them in. A place
// that shows or stores a column names it from here.
enum class OrgColumn { Name, Type, Director, City, Address, Nationality };
inline constexpr int orgColumnCount = 6;

constexpr std::size_t indexOf(OrgColumn column)
{
    return static_cast<std::size_t>(column);
}

// Each column's name in org and its heading: the list shows the heading, and
// a spreadsheet names its columns by it.
struct OrgColumnNames
{
    std::string_view name;
    std::u16string_view heading;
};
inline constexpr std::array<OrgColumnNames, orgColumnCount> orgColumns = {{
    {"name", u"Наименование"},
    {"type", u"Тип"},
    {"director", u"Председатель"},
    {"city", u"Город"},
    {"address", u"Адрес"},
    {"etn", u"Народность"},
}};

// The table statement must make the columns above, in their order, after id.
constexpr bool tableMakesColumnsInOrder()
{
    std::size_t from = orgTableColumns.find("`id`");
    for (const OrgColumnNames &column : orgColumns) {
        const std::size_t at = orgTableColumns.find(column.name, from);
        if (at == std::string_view::npos || orgTableColumns[at - 1] != '`'
            || orgTableColumns[at + column.name.size()] != '`')
            return false;
        from = at + column.name.size();
    }
    return true;
}
static_assert(tableMakesColumnsInOrder(), "org's table statement and its columns disagree");

// The headings in their order, as texts.
inline QStringList orgColumnHeadings()
{
    QStringList headings;
    for (const OrgColumnNames &column : orgColumns)
        headings.append(QStringView(column.heading).toString());
    return headings;
}

} // namespace tarmelon
