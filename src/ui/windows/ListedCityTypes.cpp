// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/ListedCityTypes.h"

#include "core/DbText.h"
#include "core/ShownList.h"

using tarmelon::HandedValue;

namespace {

// Each row keeps both kinds in one byte: the city's in the low two bits and the type's in the two
// bits above, so every HandedValue must fit in two bits.
constexpr int TypeShift = 2;
constexpr std::uint8_t KindMask = 3;

} // namespace

std::uint8_t ListedCityTypes::kindsOf(HandedValue city, HandedValue type)
{
    // For example, a city kind of 1 and a type kind of 2 give 1 | 2 << 2 = 9, and groupInto gets
    // them back as 9 & 3 = 1 and 9 >> 2 & 3 = 2.
    return static_cast<std::uint8_t>(static_cast<int>(city) | static_cast<int>(type) << TypeShift);
}

void ListedCityTypes::append(const tarmelon::Database &db, int columnCount, std::string_view shownCity,
                             std::string_view shownType)
{
    // A kind byte is still stored, so m_kinds keeps exactly one entry per appended row.
    if (columnCount <= CityColumn) {
        // Not the program's own table: the tree is then never made from the list.
        m_kinds.push_back(kindsOf(HandedValue::Other, HandedValue::Other));
        return;
    }
    const tarmelon::Database::RowValue city = db.currentRowValue(CityColumn);
    const tarmelon::Database::RowValue type = db.currentRowValue(TypeColumn);
    const HandedValue cityKind = tarmelon::handedValueKind(city, shownCity);
    const HandedValue typeKind = tarmelon::handedValueKind(type, shownType);
    // Only a value that is neither text nor null has its identity kept, keyed by the index this
    // row is about to get, which is the size before push_back.
    if (cityKind == HandedValue::Other || typeKind == HandedValue::Other) {
        std::pair<std::string, std::string> identities;
        tarmelon::valueIdentity(city.storageClass, city.bytes, identities.first);
        tarmelon::valueIdentity(type.storageClass, type.bytes, identities.second);
        m_identities.emplace(m_kinds.size(), std::move(identities));
    }
    // If push_back throws, the identity just stored is erased, so the map never holds a key
    // without a matching row.
    try {
        m_kinds.push_back(kindsOf(cityKind, typeKind));
    } catch (...) {
        m_identities.erase(m_kinds.size());
        throw;
    }
}

void ListedCityTypes::dropLast()
{
    // After pop_back the size equals the removed row's index, so erasing that key drops its kept
    // identity, if there is one.
    m_kinds.pop_back();
    m_identities.erase(m_kinds.size());
}

void ListedCityTypes::clear()
{
    m_kinds.clear();
    m_identities.clear();
}

void ListedCityTypes::groupInto(tarmelon::CityTypeGrouper &grouper, const tarmelon::ShownList &list) const
{
    std::string city;
    std::string type;
    const auto identity = [](HandedValue kind, std::string_view text, const std::string *kept, std::string &into) {
        switch (kind) {
        case HandedValue::Text:
            tarmelon::textIdentity(text, into);
            break;
        case HandedValue::Null:
            tarmelon::nullIdentity(into);
            break;
        case HandedValue::Other:
            into = *kept;
            break;
        }
    };
    const qint64 rows = list.rowCount();
    for (qint64 row = 0; row < rows; ++row) {
        // m_kinds is indexed by the list's row, so append must have been called once for each row
        // of list, in the same order.
        const std::uint8_t kinds = m_kinds[static_cast<std::size_t>(row)];
        const auto cityKind = static_cast<HandedValue>(kinds & KindMask);
        const auto typeKind = static_cast<HandedValue>(kinds >> TypeShift & KindMask);
        const tarmelon::ShownList::Row cells = list.row(row);
        const std::pair<std::string, std::string> *kept = nullptr;
        // at() throws when a row marked Other has no kept identity.
        if (cityKind == HandedValue::Other || typeKind == HandedValue::Other)
            kept = &m_identities.at(static_cast<std::size_t>(row));
        // Text and null values get their identity from the shown cell or from the null marker;
        // only Other values use the identity kept at append time.
        identity(cityKind, cells[CityCell], kept != nullptr ? &kept->first : nullptr, city);
        identity(typeKind, cells[TypeCell], kept != nullptr ? &kept->second : nullptr, type);
        // The grouper compares identities, and a city or type gets a display name only the first
        // time it is added.
        const tarmelon::CityTypeGrouper::Added added = grouper.add(city, type);
        // The list shows each value as the tree would: its text, NULL and
        // malformed UTF-8 as empty text.
        if (added.newCity)
            grouper.nameNewCity(tarmelon::textOfUtf8(cells[CityCell].data(), cells[CityCell].size()));
        if (added.newType)
            grouper.nameNewType(tarmelon::textOfUtf8(cells[TypeCell].data(), cells[TypeCell].size()));
    }
}
