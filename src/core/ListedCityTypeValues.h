// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CityTypeGrouping.h"
#include "core/Database.h"
#include "core/OrgTable.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarmelon {

class ShownList;

// What the city and type tree needs of each row of the main list beyond the
// texts the list shows, kept beside the rows in their order (as Ids is): for
// the city and the type, whether the text is the whole stored value, or the
// value was NULL, or it is a value the text does not tell apart (a blob, a
// NUL inside, malformed UTF-8), whose identity is then kept whole. A byte a
// row, and a string for the rare row of the last kind: the list of a million
// records grows by a megabyte.
class ListedCityTypeValues
{
public:
    // The type's and the city's cells in the list, and their columns as the
    // list's select gives them: the record's id first, then the cells.
    static constexpr int TypeCell = static_cast<int>(indexOf(OrgColumn::Type));
    static constexpr int CityCell = static_cast<int>(indexOf(OrgColumn::City));
    static constexpr int TypeColumn = TypeCell + 1;
    static constexpr int CityColumn = CityCell + 1;
    // What the list's statement runner keeps of each row for append().
    static constexpr std::array<int, 2> ColumnsRead{TypeColumn, CityColumn};

    // For the row the engine hands a row callback of db's exec() now, whose
    // city and type the list shows as these cells.
    void append(const Database &db, int columnCount, std::string_view shownCity, std::string_view shownType);
    // Takes the last row back, when what went with it failed.
    void dropLast();
    void clear();

    // Feeds every row, as the list shows it, to the grouper: the same tree as
    // the scan of the rows' stored values gives.
    void groupInto(CityTypeGrouper &grouper, const ShownList &list) const;

private:
    static std::uint8_t kindsOf(ValueBehindText city, ValueBehindText type);

    std::vector<std::uint8_t> m_kinds; // the city's kind, and the type's shifted by two bits
    std::unordered_map<std::size_t, std::pair<std::string, std::string>> m_identities; // row -> city, type
};

} // namespace tarmelon
