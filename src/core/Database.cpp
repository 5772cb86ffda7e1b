// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Database.h"

#include "core/Statement.h"

#include <sqlite3.h>

#include <cstring>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// The engine hands back no text for some failures, a refused statement on a
// connection that never opened among them.
QString textWithoutEngineMessage(int code)
{
    if (code == SQLITE_MISUSE)
        return u"Нет соединения с базой данных: запрос не выполнен."_s;
    return u"Ошибка базы данных (код %1)."_s.arg(code);
}

} // namespace

Database::~Database()
{
    // The engine would let the operating system release the file at exit; closing
    // here keeps short-lived connections (tests, tools) from piling up.
    sqlite3_close_v2(m_db);
}

Database::Result Database::open(const QString &fileName, OpenMode mode)
{
    // The engine would otherwise hand out a second handle and the first, with
    // its locks, would live until the process ends.
    sqlite3_close_v2(std::exchange(m_db, nullptr));
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (mode == OpenMode::ExistingOnly)
        flags = SQLITE_OPEN_READWRITE;
    else if (mode == OpenMode::ReadOnly)
        flags = SQLITE_OPEN_READONLY;
    const int code = sqlite3_open_v2(fileName.toUtf8().constData(), &m_db, flags, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_set_authorizer(m_db, &Database::noticeSchemaStatements, this);
        return {};
    }
    // With a null handle (out of memory) the engine still answers "out of memory".
    return {code, QString::fromUtf8(sqlite3_errmsg(m_db))};
}

int Database::noticeSchemaStatements(void *self, int action, const char *, const char *, const char *, const char *)
{
    // Every statement is allowed; one that makes, changes or drops a schema
    // object is only noted, once compiled, whether or not it then runs.
    switch (action) {
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        static_cast<Database *>(self)->noteSchemaChange();
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

Database::Result Database::exec(const QByteArray &statements, RowCallback callback, void *argument,
                                std::span<const int> valuesKept)
{
    m_rowFailure = nullptr;
    // As the engine's own exec: the text ends at its first NUL, and each
    // statement of it is compiled, stepped to its end and finalized in turn.
    std::string_view rest(statements.constData(), std::strlen(statements.constData()));
    int code = SQLITE_OK;
    bool stoppedByCallback = false;
    std::vector<char *> namesAndValues;
    while (code == SQLITE_OK && !rest.empty()) {
        Statement statement(*this, rest);
        code = statement.prepareCode();
        if (code != SQLITE_OK)
            break;
        rest = statement.tail();
        if (statement.isEmpty())
            continue; // blanks or a comment
        sqlite3_stmt *compiled = statement.handle();
        int columns = -1;
        for (;;) {
            const int stepped = statement.step();
            if (stepped == SQLITE_ROW && callback != nullptr) {
                if (columns < 0) {
                    columns = sqlite3_column_count(compiled);
                    namesAndValues.assign(static_cast<std::size_t>(2 * columns + 1), nullptr);
                    for (int column = 0; column < columns; ++column)
                        namesAndValues[static_cast<std::size_t>(column)] = const_cast<char *>(
                            sqlite3_column_name(compiled, column));
                    m_currentRow.assign(static_cast<std::size_t>(columns), RowValue{});
                }
                // The kept columns' classes first: making the text changes
                // what the engine says of a value.
                for (const int column : valuesKept) {
                    if (column < columns)
                        m_currentRow[static_cast<std::size_t>(column)].storageClass = sqlite3_column_type(compiled,
                                                                                                          column);
                }
                char **values = namesAndValues.data() + columns;
                for (int column = 0; column < columns; ++column) {
                    values[column] = reinterpret_cast<char *>(
                        const_cast<unsigned char *>(sqlite3_column_text(compiled, column)));
                    if (values[column] == nullptr && sqlite3_column_type(compiled, column) != SQLITE_NULL) {
                        code = SQLITE_NOMEM; // the engine could not make the text
                        break;
                    }
                }
                for (const int column : valuesKept) {
                    if (column < columns && values[column] != nullptr)
                        m_currentRow[static_cast<std::size_t>(column)].bytes = {
                            values[column], static_cast<std::size_t>(sqlite3_column_bytes(compiled, column))};
                    else if (column < columns)
                        m_currentRow[static_cast<std::size_t>(column)].bytes = {};
                }
                if (code != SQLITE_OK)
                    break;
                m_rowBeingHandled = true;
                const int stop = callback(argument, columns, values, namesAndValues.data());
                m_rowBeingHandled = false;
                if (stop != 0) {
                    code = SQLITE_ABORT;
                    stoppedByCallback = true;
                    break;
                }
            }
            if (stepped != SQLITE_ROW) {
                if (stepped != SQLITE_DONE)
                    code = stepped;
                break;
            }
        }
    }
    if (m_rowFailure) {
        // The engine has stopped at the failed row; the failure itself tells
        // the caller what went wrong.
        std::rethrow_exception(std::exchange(m_rowFailure, nullptr));
    }
    if (code == SQLITE_OK)
        return {};
    if (stoppedByCallback || code == SQLITE_NOMEM)
        return {code, QString::fromUtf8(sqlite3_errstr(code))};
    // A connection that never opened hands back no text of its own.
    if (code == SQLITE_MISUSE)
        return {code, textWithoutEngineMessage(code)};
    return {code, QString::fromUtf8(sqlite3_errmsg(m_db))};
}

Database::RowValue Database::currentRowValue(int column) const
{
    if (!m_rowBeingHandled || column < 0 || column >= static_cast<int>(m_currentRow.size()))
        return {};
    return m_currentRow[static_cast<std::size_t>(column)];
}

qint64 Database::totalChanges() const
{
    return m_db != nullptr ? sqlite3_total_changes64(m_db) : 0;
}

qint64 Database::lastInsertedKey() const
{
    return m_db != nullptr ? sqlite3_last_insert_rowid(m_db) : 0;
}

std::optional<qint64> Database::dataVersion()
{
    // The pragma, not the file control of that name: the latter moves with
    // this connection's own commits too, which would look like another's.
    Statement version(*this, "PRAGMA data_version;");
    if (version.step() != SQLITE_ROW)
        return std::nullopt;
    return version.columnInt64(0);
}

void Database::setBusyTimeout(std::chrono::milliseconds wait)
{
    sqlite3_busy_timeout(m_db, static_cast<int>(wait.count()));
}

bool Database::isReadOnly() const
{
    // -1 (no such database) for a connection that never opened: nothing can be written there either.
    return m_db == nullptr || sqlite3_db_readonly(m_db, "main") != 0;
}

bool Database::holdsWriteLock() const
{
    return m_db != nullptr && sqlite3_txn_state(m_db, "main") == SQLITE_TXN_WRITE;
}

QString Database::errorText() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

QString Database::fileName() const
{
    const char *name = m_db != nullptr ? sqlite3_db_filename(m_db, "main") : nullptr;
    return name != nullptr ? QString::fromUtf8(name) : QString();
}

} // namespace tarmelon
