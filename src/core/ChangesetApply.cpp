// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ChangesetApply.h"

#include "core/Database.h"
#include "core/DbText.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// The catalogue's tables keep the name in the column after the key.
constexpr int nameColumn = 1;

// Empty unless the value exists and is stored as text, so a missing or numeric name shows nothing.
QString nameOf(sqlite3_value *value)
{
    if (value == nullptr || sqlite3_value_type(value) != SQLITE_TEXT)
        return {};
    return textFromDb(reinterpret_cast<const char *>(sqlite3_value_text(value)));
}

// Returns the index of the first column the changeset marks as key; falls back to column 0 when
// the key flags cannot be read or none is set.
int keyColumn(sqlite3_changeset_iter *change)
{
    unsigned char *isKey = nullptr;
    int columns = 0;
    if (sqlite3changeset_pk(change, &isKey, &columns) != SQLITE_OK)
        return 0;
    for (int column = 0; column < columns; ++column) {
        if (isKey[column] != 0)
            return column;
    }
    return 0;
}

// A value of the row as the change has it: the values after it for an
// insert, before it otherwise; null where the change does not hold the column.
sqlite3_value *valueOf(sqlite3_changeset_iter *change, int operation, int column)
{
    sqlite3_value *value = nullptr;
    if (operation == SQLITE_INSERT)
        sqlite3changeset_new(change, column, &value);
    else
        sqlite3changeset_old(change, column, &value);
    return value;
}

// Builds the conflict from the change the engine stopped on: the table, the key through valueOf,
// and a name taken from the current row first and from the change's own values after that.
ChangeConflict conflictOf(sqlite3_changeset_iter *change, int kind)
{
    const char *table = nullptr;
    int columns = 0;
    int operation = 0;
    sqlite3changeset_op(change, &table, &columns, &operation, nullptr);
    ChangeConflict conflict;
    conflict.table = QString::fromUtf8(table);
    sqlite3_value *key = valueOf(change, operation, keyColumn(change));
    // A change that holds no key value gives id 0.
    conflict.id = key != nullptr ? sqlite3_value_int64(key) : 0;
    // The row as the catalogue now holds it names it best; a deleted one by
    // the change's own values.
    sqlite3_value *current = nullptr;
    // Only DATA and CONFLICT come with a current row to read; for NOTFOUND the row is gone.
    if ((kind == SQLITE_CHANGESET_DATA || kind == SQLITE_CHANGESET_CONFLICT) && columns > nameColumn)
        sqlite3changeset_conflict(change, nameColumn, &current);
    conflict.name = nameOf(current);
    if (conflict.name.isEmpty() && columns > nameColumn) {
        conflict.name = nameOf(valueOf(change, operation, nameColumn));
        // For an update, the values after the change are tried last.
        if (conflict.name.isEmpty() && operation == SQLITE_UPDATE) {
            sqlite3_value *after = nullptr;
            sqlite3changeset_new(change, nameColumn, &after);
            conflict.name = nameOf(after);
        }
    }
    switch (kind) {
    case SQLITE_CHANGESET_NOTFOUND:
        conflict.kind = ChangeConflict::Kind::Deleted;
        break;
    case SQLITE_CHANGESET_CONFLICT:
        conflict.kind = ChangeConflict::Kind::Present;
        break;
    case SQLITE_CHANGESET_DATA:
        conflict.kind = ChangeConflict::Kind::Changed;
        break;
    // Any other kind, such as a constraint or foreign-key conflict, becomes Refused.
    default:
        conflict.kind = ChangeConflict::Kind::Refused;
        break;
    }
    return conflict;
}

struct Applying
{
    std::optional<ChangeConflict> conflict;

    // Records only the first conflict and aborts, so the engine takes back the whole apply and the
    // caller sees that first row.
    static int onConflict(void *self, int kind, sqlite3_changeset_iter *change)
    {
        auto *applying = static_cast<Applying *>(self);
        if (!applying->conflict)
            applying->conflict = conflictOf(change, kind);
        return SQLITE_CHANGESET_ABORT;
    }
};

// The thing a table holds, with its name, as the box names it.
QString thingOf(const ChangeConflict &conflict)
{
    // A name appears in quotes after the noun; without one only the noun shows. A table outside
    // the four known ones is shown by key and table name.
    const QString name = conflict.name.isEmpty() ? QString() : u" «%1»"_s.arg(conflict.name);
    if (conflict.table == u"org")
        return u"запись%1 (№ %2)"_s.arg(name).arg(conflict.id);
    if (conflict.table == u"city")
        return u"город%1 в справочнике городов"_s.arg(name);
    if (conflict.table == u"cat")
        return u"тип%1 в справочнике типов"_s.arg(name);
    if (conflict.table == u"dias")
        return u"народность%1 в справочнике народностей"_s.arg(name);
    return u"строку %1 таблицы %2"_s.arg(conflict.id).arg(conflict.table);
}

} // namespace

QString ChangeConflict::description() const
{
    switch (kind) {
    case Kind::Deleted:
        return u"после этого шага в другой программе удалили %1"_s.arg(thingOf(*this));
    case Kind::Present:
        return u"после этого шага в другой программе записали %1 под тем же номером"_s.arg(thingOf(*this));
    case Kind::Refused:
        return u"%1 нарушила бы правила каталога"_s.arg(thingOf(*this));
    case Kind::Changed:
        break;
    }
    return u"после этого шага в другой программе изменили %1"_s.arg(thingOf(*this));
}

// Returns ok, a conflict, or the engine's text, checked in that order after the apply.
ChangesetApplied applyChangeset(Database &db, std::string_view changeset, ApplyDirection direction)
{
    // The engine takes the size as an int, so a larger changeset is refused with the engine's
    // too-big text before any call.
    if (changeset.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {false, std::nullopt, QString::fromUtf8(sqlite3_errstr(SQLITE_TOOBIG))};
    Applying applying;
    // Back applies the inverse: inserts become deletes, deletes become inserts, and updates swap
    // their old and new values.
    const int flags = direction == ApplyDirection::Back ? SQLITE_CHANGESETAPPLY_INVERT : 0;
    // The engine applies within a savepoint of its own, so an abort takes
    // back every row it had already written.
    const int code = sqlite3changeset_apply_v2(db.handle(), static_cast<int>(changeset.size()),
                                               const_cast<char *>(changeset.data()), nullptr, &Applying::onConflict,
                                               &applying, nullptr, nullptr, flags);
    if (code == SQLITE_OK)
        return {true, std::nullopt, {}};
    // A recorded conflict means the handler aborted; otherwise the failure came from the engine
    // itself.
    if (applying.conflict)
        return {false, applying.conflict, {}};
    return {false, std::nullopt, db.errorText()};
}

// Walks the changes, skipping other tables, and stops at the second org change. One org update and
// two city inserts give that org's id; two org changes give nothing.
std::optional<RecordId> onlyRecordOf(std::string_view changeset)
{
    sqlite3_changeset_iter *change = nullptr;
    if (changeset.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
        || sqlite3changeset_start(&change, static_cast<int>(changeset.size()), const_cast<char *>(changeset.data()))
               != SQLITE_OK)
        return std::nullopt;
    std::optional<RecordId> record;
    bool several = false;
    while (!several && sqlite3changeset_next(change) == SQLITE_ROW) {
        const char *table = nullptr;
        int columns = 0;
        int operation = 0;
        sqlite3changeset_op(change, &table, &columns, &operation, nullptr);
        if (std::strcmp(table, "org") != 0)
            continue;
        sqlite3_value *key = valueOf(change, operation, keyColumn(change));
        // several turns true on the second org change, which also ends the loop.
        several = record.has_value();
        record = key != nullptr ? sqlite3_value_int64(key) : 0;
    }
    // Reached on every path after a successful start, so the iterator is always finalized.
    sqlite3changeset_finalize(change);
    return several ? std::nullopt : record;
}

} // namespace tarmelon
