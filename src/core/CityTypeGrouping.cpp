#include "core/CityTypeGrouping.h"

#include "core/DbText.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// The main window's table statement as the engine keeps it in its schema:
// "CREATE TABLE" in capitals, without "if not exists".
constexpr std::string_view ownOrgTable =
    "CREATE TABLE org(`id` integer primary key autoincrement, `name` varchar(128), "
    "`type` varchar(128), `director` varchar(128), `city` varchar(128), `address` varchar(128), "
    "`etn` varchar(128))";

struct StatementDeleter
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Database::Result failure(sqlite3 *db, int code)
{
    const char *message = db != nullptr ? sqlite3_errmsg(db) : nullptr;
    return {code, message != nullptr ? QString::fromUtf8(message) : u"Ошибка базы данных (код %1)."_s.arg(code)};
}

// A stored value as DISTINCT tells values apart: its storage class and all its
// bytes, a NUL inside included (the text a row callback sees stops there).
void identityOf(sqlite3_stmt *statement, int column, std::string &identity)
{
    const int storageClass = sqlite3_column_type(statement, column);
    identity.assign(1, static_cast<char>('0' + storageClass));
    if (storageClass == SQLITE_NULL)
        return;
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    const int length = sqlite3_column_bytes(statement, column);
    if (bytes != nullptr)
        identity.append(bytes, static_cast<std::size_t>(length));
}

QString shownText(sqlite3_stmt *statement, int column)
{
    return textFromDb(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
}

} // namespace

bool orgTableHasOwnShape(Database &db)
{
    sqlite3_stmt *raw = nullptr;
    const char *query =
        "select (select count(*) from sqlite_master where tbl_name='org' collate nocase),"
        " (select sql from sqlite_master where type='table' and name='org' collate nocase),"
        " (select encoding from pragma_encoding);";
    if (sqlite3_prepare_v2(db.handle(), query, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return false;
    }
    const Statement statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW)
        return false;
    const auto text = [raw](int column) {
        const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(raw, column));
        return std::string_view(value != nullptr ? value : "");
    };
    // One object only: the table itself, no index or trigger on it.
    return sqlite3_column_int(raw, 0) == 1 && text(1) == ownOrgTable && text(2) == "UTF-8";
}

Database::Result groupCitiesAndTypes(Database &db, CityTypeTree &tree)
{
    tree = {};
    sqlite3_stmt *raw = nullptr;
    int code = sqlite3_prepare_v2(db.handle(), "select city, type from org;", -1, &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return failure(db.handle(), code);
    }
    const Statement statement(raw);

    // Rows whose city is one text: their distinct types in order of appearance.
    struct Members
    {
        std::unordered_set<std::string> seenTypes;
        std::vector<QString> types;
    };
    std::vector<Members> members;
    std::unordered_map<std::string, int> membersOfText; // text bytes -> members
    // Each distinct stored city -> the members its rows belong to (-1: none,
    // as for NULL and blobs, which no text equals).
    std::unordered_map<std::string, int> cityMembers;

    std::string city;
    std::string type;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        identityOf(raw, 0, city);
        auto found = cityMembers.find(city);
        if (found == cityMembers.end()) {
            tree.cities.push_back({shownText(raw, 0), -1});
            int group = -1;
            // The storage class as read before the value was taken as text.
            if (city.front() == '0' + SQLITE_TEXT) {
                const auto [entry, added] =
                    membersOfText.try_emplace(city.substr(1), static_cast<int>(members.size()));
                if (added)
                    members.emplace_back();
                group = entry->second;
            }
            found = cityMembers.emplace(city, group).first;
        }
        if (found->second < 0)
            continue;
        Members &group = members[static_cast<std::size_t>(found->second)];
        identityOf(raw, 1, type);
        if (group.seenTypes.insert(type).second)
            group.types.push_back(shownText(raw, 1));
    }
    if (code != SQLITE_DONE)
        return failure(db.handle(), code);

    // A node's type statement compares with the node's text: the rows whose
    // city is that text are its children's source, whatever the node stands for.
    std::vector<int> listOfMembers(members.size(), -1);
    for (CityTypeTree::City &node : tree.cities) {
        const QByteArray key = node.text.toUtf8();
        const auto source = membersOfText.find(std::string(key.constData(), static_cast<std::size_t>(key.size())));
        if (source == membersOfText.end())
            continue;
        int &list = listOfMembers[static_cast<std::size_t>(source->second)];
        if (list < 0) {
            Members &group = members[static_cast<std::size_t>(source->second)];
            if (group.types.empty())
                continue;
            list = static_cast<int>(tree.typeLists.size());
            tree.typeLists.push_back(std::move(group.types));
        }
        node.typeList = list;
    }
    return {};
}

} // namespace tarmelon
