// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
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

// The list's headings of the columns after id, in their order: the list shows
// them, and a spreadsheet names its columns by them.
inline constexpr std::array<std::u16string_view, 6> orgColumnHeadings = {
    u"Наименование", u"Тип", u"Председатель", u"Город", u"Адрес", u"Народность",
};

} // namespace tarmelon
