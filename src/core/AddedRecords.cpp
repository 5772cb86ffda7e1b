// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AddedRecords.h"

#include "core/ChangesetWriter.h"
#include "core/Database.h"
#include "core/DbText.h"
#include "core/Statement.h"

#include <QtEndian>

#include <sqlite3.h>
#include <xxhash.h>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// What is kept: the first record's id, then a digest per record, each 8
// bytes, most significant first.
constexpr std::size_t fieldSize = 8;

// The rows above an id with the engine's key first, for the record's values
// after it as the changeset holds them; the name follows the key.
constexpr int valuesColumn = 1;
constexpr int nameColumn = 2;

// XXH3's 64 bits, whose value its authors keep the same on every machine
// and in every version since 0.8, as a digest kept in the file must be.
quint64 digestOf(std::string_view values)
{
    return XXH3_64bits(values.data(), values.size());
}

void appendField(std::string &bytes, quint64 value)
{
    const quint64 stored = qToBigEndian(value);
    bytes.append(reinterpret_cast<const char *>(&stored), fieldSize);
}

quint64 fieldAt(std::string_view bytes, std::size_t index)
{
    return qFromBigEndian<quint64>(bytes.data() + index * fieldSize);
}

// The key flags of org's columns, in their order, as the engine's session
// takes them.
std::optional<std::vector<bool>> orgKeyColumns(Database &db)
{
    Statement columns(db, "select pk from pragma_table_info('org') order by cid;");
    std::vector<bool> keys;
    int code = SQLITE_ROW;
    while ((code = columns.step()) == SQLITE_ROW)
        keys.push_back(columns.columnInt64(0) != 0);
    if (code != SQLITE_DONE)
        return std::nullopt;
    return keys;
}

ChangeConflict conflictAt(ChangeConflict::Kind kind, RecordId id, const QString &name = {})
{
    return {kind, u"org"_s, id, name};
}

} // namespace

AddedRecords::AddedRecords(Database &db)
    : m_db(db)
{
    // Without the lock another program's records could land among ours.
    if (!m_db.holdsWriteLock()) {
        m_errorText = u"добавление записей начато вне транзакции записи"_s;
        return;
    }
    Statement largest(m_db, "select max(rowid) from org;");
    if (largest.step() != SQLITE_ROW) {
        m_errorText = m_db.errorText();
        return;
    }
    m_largestIdBefore = largest.columnInt64(0);
    m_changesBefore = m_db.totalChanges();
}

std::optional<std::string> AddedRecords::kept()
{
    if (!m_errorText.isEmpty())
        return std::nullopt;
    Statement rows(m_db, "select rowid,* from org where rowid>?1 order by rowid;");
    rows.bindInt64(1, m_largestIdBefore);
    std::string kept;
    std::string values;
    qint64 first = 0;
    qint64 count = 0;
    int code = SQLITE_ROW;
    while ((code = rows.step()) == SQLITE_ROW) {
        const qint64 id = rows.columnInt64(0);
        if (count == 0) {
            first = id;
            appendField(kept, static_cast<quint64>(first));
        } else if (id != first + count) {
            m_errorText = u"добавленные записи получили номера не подряд"_s;
            return std::nullopt;
        }
        values.clear();
        appendChangesetValues(values, rows, valuesColumn);
        appendField(kept, digestOf(values));
        ++count;
    }
    if (code != SQLITE_DONE) {
        m_errorText = m_db.errorText();
        return std::nullopt;
    }
    // Every row the connection changed since the start is one of these
    // records, or it changed more than it added.
    if (m_db.totalChanges() - m_changesBefore != count) {
        m_errorText = u"шаг добавления записей изменил в каталоге и другое"_s;
        return std::nullopt;
    }
    return kept;
}

AddedRecordsTakenBack takeBackAddedRecords(Database &db, std::string_view kept)
{
    AddedRecordsTakenBack takenBack;
    const std::size_t fields = kept.size() / fieldSize;
    const std::optional<std::vector<bool>> keys = orgKeyColumns(db);
    if (fields < 2 || kept.size() % fieldSize != 0 || !keys) {
        takenBack.result.errorText = keys ? u"шаг в журнале повреждён"_s : db.errorText();
        return takenBack;
    }
    const auto first = static_cast<qint64>(fieldAt(kept, 0));
    const auto last = first + static_cast<qint64>(fields) - 2;
    Statement rows(db, "select rowid,* from org where rowid between ?1 and ?2 order by rowid;");
    rows.bindInt64(1, first);
    rows.bindInt64(2, last);
    ChangesetWriter writer("org", *keys);
    qint64 expected = first;
    int code = SQLITE_ROW;
    while ((code = rows.step()) == SQLITE_ROW) {
        const qint64 id = rows.columnInt64(0);
        if (id != expected) {
            takenBack.result.conflict = conflictAt(ChangeConflict::Kind::Deleted, expected);
            return takenBack;
        }
        writer.addInsertion(rows, valuesColumn);
        if (digestOf(writer.lastValues()) != fieldAt(kept, static_cast<std::size_t>(id - first) + 1)) {
            const QString name = textFromDb(rows.columnText(nameColumn).data());
            takenBack.result.conflict = conflictAt(ChangeConflict::Kind::Changed, id, name);
            return takenBack;
        }
        ++expected;
    }
    if (code != SQLITE_DONE) {
        takenBack.result.errorText = db.errorText();
        return takenBack;
    }
    if (expected <= last) {
        takenBack.result.conflict = conflictAt(ChangeConflict::Kind::Deleted, expected);
        return takenBack;
    }
    Statement drop(db, "delete from org where rowid between ?1 and ?2;");
    drop.bindInt64(1, first);
    drop.bindInt64(2, last);
    if (drop.step() != SQLITE_DONE) {
        takenBack.result.errorText = db.errorText();
        return takenBack;
    }
    takenBack.result.ok = true;
    takenBack.changeset = writer.take();
    return takenBack;
}

} // namespace tarmelon
