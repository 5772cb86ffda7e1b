// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Database.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarmelon {

// The city and type tree worked out in one pass over the records.
//
// The tree is defined by one statement for the distinct cities and then, for
// each city node, "select distinct type from org where city=<the node's text>;".
// Run as they stand that is one scan of the table per city. The same nodes come
// out of a single scan in storage order, grouped by first appearance:
// - a city node stands for one distinct stored value (NULL, a text, a blob), and
//   shows that value as text (NULL and malformed UTF-8 as empty text);
// - its children are the distinct types of the rows whose city is the text
//   equal, byte for byte, to the node's text: a NULL, blob or malformed city
//   thus gets the types of another text (the empty one, or the same bytes as
//   text), and nodes with equal texts get the same children.
struct CityTypeTree
{
    struct City
    {
        QString text;
        int typeList = -1; // index into typeLists; -1: no children
    };
    std::vector<City> cities;                // in the order of the city statement
    std::vector<std::vector<int>> typeLists; // indexes into types, each in the order of its type statement
    std::vector<QString> types;              // each distinct stored type as shown
};

// Whether the org table is the one the program's table statement creates, with
// nothing on it that could change how the per-city statements compare values
// or in which order they deliver rows (an index, a collation, another column
// type, another text encoding). Only then is the one pass known to agree.
bool orgTableHasOwnShape(Database &db);

// A stored value as DISTINCT tells values apart, in a string: its storage
// class (SQLITE_TEXT, SQLITE_NULL, …), then every byte of it, a NUL inside
// included (the text a row callback sees stops there); nothing more for NULL.
void valueIdentity(int storageClass, std::string_view bytes, std::string &identity);
// The same for a text, and for NULL.
void textIdentity(std::string_view text, std::string &identity);
void nullIdentity(std::string &identity);

// How a value a row callback was handed stands to the text shown for it:
// Text when the text is the whole value (a text of well-formed UTF-8 without
// a NUL inside), so that the text alone tells it apart; Null for NULL; Other
// for anything else (a blob, a NUL inside, malformed UTF-8), whose identity
// the text does not give. The shown text is the one the callback was handed,
// up to its first NUL, when that is well-formed UTF-8, and empty otherwise:
// the list's cells, already checked, so that no value is checked twice.
enum class ValueBehindText : std::uint8_t { Text, Null, Other };
ValueBehindText valueBehindText(const Database::RowValue &value, std::string_view shownText);

// The tree worked out from the records, row after row in storage order, each
// row's city and type given by their identities (valueIdentity). What add()
// finds new is named next, by the text it shows: the text is made only once
// for each distinct value.
class CityTypeGrouper
{
public:
    CityTypeGrouper();
    ~CityTypeGrouper();
    CityTypeGrouper(const CityTypeGrouper &) = delete;
    CityTypeGrouper &operator=(const CityTypeGrouper &) = delete;

    struct Added
    {
        bool newCity = false; // name it with nameNewCity
        bool newType = false; // name it with nameNewType
    };
    Added add(std::string_view city, std::string_view type);
    void nameNewCity(QString text);
    void nameNewType(QString text);

    // The tree of the rows added; the grouper starts afresh.
    CityTypeTree finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// One scan of "select city, type from org;". A failure leaves the tree
// incomplete and is returned: the caller then takes the per-city statements,
// which report their own failures.
Database::Result groupCitiesAndTypes(Database &db, CityTypeTree &tree);

} // namespace tarmelon
