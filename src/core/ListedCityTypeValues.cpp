// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ListedCityTypeValues.h"

#include "core/DbText.h"
#include "core/ShownList.h"

namespace tarmelon {

namespace {

// Each row's byte packs the city's kind in its low two bits and the type's in the next two; every
// kind must fit in KindMask.
constexpr int TypeShift = 2;
constexpr std::uint8_t KindMask = 3;

} // namespace

std::uint8_t ListedCityTypeValues::kindsOf(ValueBehindText city, ValueBehindText type)
{
    return static_cast<std::uint8_t>(static_cast<int>(city) | static_cast<int>(type) << TypeShift);
}

void ListedCityTypeValues::append(const Database &db, int columnCount, std::string_view shownCity,
                                  std::string_view shownType)
{
    // The row still gets its byte, so m_kinds keeps one entry for each row the list holds.
    if (columnCount <= CityColumn) {
        // Not the program's own table: the tree is then never made from the list.
        m_kinds.push_back(kindsOf(ValueBehindText::Other, ValueBehindText::Other));
        return;
    }
    const Database::RowValue city = db.currentRowValue(CityColumn);
    const Database::RowValue type = db.currentRowValue(TypeColumn);
    const ValueBehindText cityKind = valueBehindText(city, shownCity);
    const ValueBehindText typeKind = valueBehindText(type, shownType);
    // The identity is stored under the index the row's byte is about to take, m_kinds.size(), so
    // both containers name the row alike.
    if (cityKind == ValueBehindText::Other || typeKind == ValueBehindText::Other) {
        std::pair<std::string, std::string> identities;
        valueIdentity(city.storageClass, city.bytes, identities.first);
        valueIdentity(type.storageClass, type.bytes, identities.second);
        m_identities.emplace(m_kinds.size(), std::move(identities));
    }
    // If the byte cannot be added, the map entry made above is taken back, so no identity is left
    // keyed to a row that does not exist.
    try {
        m_kinds.push_back(kindsOf(cityKind, typeKind));
    } catch (...) {
        m_identities.erase(m_kinds.size());
        throw;
    }
}

void ListedCityTypeValues::dropLast()
{
    // Needs at least one row. The erase is keyed to the index the dropped byte had; it does
    // nothing when that row kept no identity.
    m_kinds.pop_back();
    m_identities.erase(m_kinds.size());
}

void ListedCityTypeValues::clear()
{
    m_kinds.clear();
    m_identities.clear();
}

void ListedCityTypeValues::groupInto(CityTypeGrouper &grouper, const ShownList &list) const
{
    // Reused for every row, so their room is not allocated anew each time.
    std::string city;
    std::string type;
    const auto identity = [](ValueBehindText kind, std::string_view text, const std::string *kept, std::string &into) {
        switch (kind) {
        case ValueBehindText::Text:
            textIdentity(text, into);
            break;
        case ValueBehindText::Null:
            nullIdentity(into);
            break;
        case ValueBehindText::Other:
            into = *kept;
            break;
        }
    };
    const qint64 rows = list.rowCount();
    for (qint64 row = 0; row < rows; ++row) {
        // Needs a byte for each of the list's rows, that is, one append() for each row the list
        // shows.
        const std::uint8_t kinds = m_kinds[static_cast<std::size_t>(row)];
        const auto cityKind = static_cast<ValueBehindText>(kinds & KindMask);
        const auto typeKind = static_cast<ValueBehindText>(kinds >> TypeShift & KindMask);
        const ShownList::Row cells = list.row(row);
        const std::pair<std::string, std::string> *kept = nullptr;
        if (cityKind == ValueBehindText::Other || typeKind == ValueBehindText::Other)
            kept = &m_identities.at(static_cast<std::size_t>(row));
        identity(cityKind, cells[CityCell], kept != nullptr ? &kept->first : nullptr, city);
        identity(typeKind, cells[TypeCell], kept != nullptr ? &kept->second : nullptr, type);
        // The new city or type is named from the list's cell text, and only the first time the
        // grouper meets it.
        const CityTypeGrouper::Added added = grouper.add(city, type);
        // The list shows each value as the tree would: its text, NULL and
        // malformed UTF-8 as empty text.
        if (added.newCity)
            grouper.nameNewCity(textOfUtf8(cells[CityCell].data(), cells[CityCell].size()));
        if (added.newType)
            grouper.nameNewType(textOfUtf8(cells[TypeCell].data(), cells[TypeCell].size()));
    }
}

} // namespace tarmelon
