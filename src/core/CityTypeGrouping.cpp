// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CityTypeGrouping.h"

#include "core/DbText.h"
#include "core/OrgTable.h"
#include "core/Statement.h"
#include "core/StatementTexts.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

bool isOwnOrgTable(std::string_view storedDefinition)
{
    return storedDefinition.substr(0, orgTableStoredOpening.size()) == orgTableStoredOpening
           && storedDefinition.substr(orgTableStoredOpening.size()) == orgTableColumns;
}

Database::Result failure(const Database &db, int code)
{
    return {code, db.handle() != nullptr ? db.errorText() : u"Ошибка базы данных (код %1)."_s.arg(code)};
}

// Looked up by a view, without making a string of it each row.
struct BytesHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
};

template<typename Value>
using BytesMap = std::unordered_map<std::string, Value, BytesHash, std::equal_to<>>;

// The value of the key, added with the given one when missing; whether it was.
template<typename Value>
std::pair<typename BytesMap<Value>::iterator, bool> findOrAdd(BytesMap<Value> &map, std::string_view key, Value value)
{
    const auto found = map.find(key);
    if (found != map.end())
        return {found, false};
    return {map.emplace(std::string(key), value).first, true};
}

// A set of 64-bit keys in one flat table: a lookup touches one place in
// memory, mostly, where a node-based set spreads its keys over the heap and
// costs more than the scan itself once pairs are many (bench/run --only=tree
// with many cities shows it).
class PairSet
{
public:
    // True when the key was not in the set yet.
    bool insert(std::uint64_t key)
    {
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = spread(key) & mask;; slot = (slot + 1) & mask) {
            if (m_slots[slot] == key)
                return false;
            if (m_slots[slot] == Free) {
                m_slots[slot] = key;
                ++m_count;
                return true;
            }
        }
    }

private:
    static constexpr std::uint64_t Free = ~std::uint64_t{0}; // no (group, type) pair is this

    static std::size_t spread(std::uint64_t key)
    {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }

    void grow()
    {
        std::vector<std::uint64_t> old = std::move(m_slots);
        m_slots.assign(std::max<std::size_t>(old.size() * 2, 1024), Free);
        m_count = 0;
        for (const std::uint64_t key : old) {
            if (key != Free)
                insert(key);
        }
    }

    std::vector<std::uint64_t> m_slots;
    std::size_t m_count = 0;
};

// The value as the per-city statements' row callbacks see it: up to a NUL.
QString shownText(const Statement &statement, int column)
{
    return textFromDb(statement.columnText(column).data());
}

} // namespace

bool orgTableHasOwnShape(Database &db)
{
    Statement statement(db, "select (select count(*) from sqlite_master where tbl_name='org' collate nocase),"
                            " (select sql from sqlite_master where type='table' and name='org' collate nocase),"
                            " (select encoding from pragma_encoding);");
    if (statement.prepareCode() != SQLITE_OK || statement.step() != SQLITE_ROW)
        return false;
    // One object only: the table itself, no index or trigger on it.
    return statement.columnInt64(0) == 1 && isOwnOrgTable(statement.columnText(1))
           && statement.columnText(2) == "UTF-8";
}

void valueIdentity(int storageClass, std::string_view bytes, std::string &identity)
{
    identity.assign(1, static_cast<char>('0' + storageClass));
    if (storageClass != SQLITE_NULL)
        identity.append(bytes);
}

void textIdentity(std::string_view text, std::string &identity)
{
    valueIdentity(SQLITE_TEXT, text, identity);
}

void nullIdentity(std::string &identity)
{
    valueIdentity(SQLITE_NULL, {}, identity);
}

ValueBehindText valueBehindText(const Database::RowValue &value, std::string_view shownText)
{
    if (value.storageClass == SQLITE_NULL)
        return ValueBehindText::Null;
    // Shorter than the value: cut at a NUL, or nothing shown of malformed UTF-8.
    if (value.storageClass == SQLITE_TEXT && shownText.size() == value.bytes.size())
        return ValueBehindText::Text;
    return ValueBehindText::Other;
}

// A group holds the rows whose city is one text: their distinct types in order
// of appearance, as numbers of distinct stored types. A row costs two lookups
// in small tables and one in a flat one; tables of strings per group, spread
// over memory, cost several times the scan.
struct CityTypeGrouper::State
{
    CityTypeTree tree;
    std::vector<std::vector<int>> groupTypes;
    BytesMap<int> groupOfText; // text bytes -> group
    // Each distinct stored city -> the group its rows belong to (-1: none, as
    // for NULL and blobs, which no text equals).
    BytesMap<int> cityGroup;
    BytesMap<int> typeNumber; // each distinct stored type -> its number
    PairSet seenInGroup;      // (group, type) pairs met so far
};

CityTypeGrouper::CityTypeGrouper()
    : m_state(std::make_unique<State>())
{
}

CityTypeGrouper::~CityTypeGrouper() = default;

CityTypeGrouper::Added CityTypeGrouper::add(std::string_view city, std::string_view type)
{
    State &state = *m_state;
    Added added;
    auto found = state.cityGroup.find(city);
    if (found == state.cityGroup.end()) {
        state.tree.cities.push_back({{}, -1});
        added.newCity = true;
        int group = -1;
        if (city.front() == '0' + SQLITE_TEXT) {
            const auto [entry, isNew] = findOrAdd(state.groupOfText, city.substr(1),
                                                  static_cast<int>(state.groupTypes.size()));
            if (isNew)
                state.groupTypes.emplace_back();
            group = entry->second;
        }
        found = state.cityGroup.emplace(std::string(city), group).first;
    }
    const int group = found->second;
    if (group < 0)
        return added;
    const auto [number, newType] = findOrAdd(state.typeNumber, type, static_cast<int>(state.tree.types.size()));
    if (newType) {
        state.tree.types.emplace_back();
        added.newType = true;
    }
    if (state.seenInGroup.insert(static_cast<std::uint64_t>(group) << 32 | static_cast<std::uint32_t>(number->second)))
        state.groupTypes[static_cast<std::size_t>(group)].push_back(number->second);
    return added;
}

void CityTypeGrouper::nameNewCity(QString text)
{
    m_state->tree.cities.back().text = std::move(text);
}

void CityTypeGrouper::nameNewType(QString text)
{
    m_state->tree.types.back() = std::move(text);
}

CityTypeTree CityTypeGrouper::finish()
{
    State &state = *m_state;
    // A node's type statement compares with the node's text: the rows whose
    // city is that text are its children's source, whatever the node stands for.
    std::vector<int> listOfGroup(state.groupTypes.size(), -1);
    for (CityTypeTree::City &node : state.tree.cities) {
        const QByteArray key = node.text.toUtf8();
        const auto source = state.groupOfText.find(
            std::string_view(key.constData(), static_cast<std::size_t>(key.size())));
        if (source == state.groupOfText.end())
            continue;
        int &list = listOfGroup[static_cast<std::size_t>(source->second)];
        if (list < 0) {
            list = static_cast<int>(state.tree.typeLists.size());
            state.tree.typeLists.push_back(std::move(state.groupTypes[static_cast<std::size_t>(source->second)]));
        }
        node.typeList = list;
    }
    CityTypeTree tree = std::move(state.tree);
    m_state = std::make_unique<State>();
    return tree;
}

Database::Result groupCitiesAndTypes(Database &db, CityTypeTree &tree)
{
    tree = {};
    const QByteArray text = statements::citiesAndTypes();
    Statement statement(db, bytesOf(text));
    if (statement.prepareCode() != SQLITE_OK)
        return failure(db, statement.prepareCode());

    CityTypeGrouper grouper;
    std::string city;
    std::string type;
    int code = SQLITE_OK;
    while ((code = statement.step()) == SQLITE_ROW) {
        // The storage class is read before the value is taken as text, which
        // would change it.
        const int cityClass = statement.columnType(0);
        const int typeClass = statement.columnType(1);
        valueIdentity(cityClass, statement.columnText(0), city);
        valueIdentity(typeClass, statement.columnText(1), type);
        const CityTypeGrouper::Added added = grouper.add(city, type);
        if (added.newCity)
            grouper.nameNewCity(shownText(statement, 0));
        if (added.newType)
            grouper.nameNewType(shownText(statement, 1));
    }
    if (code != SQLITE_DONE)
        return failure(db, code);
    tree = grouper.finish();
    return {};
}

} // namespace tarmelon
