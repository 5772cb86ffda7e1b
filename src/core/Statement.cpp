// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Statement.h"

#include "core/Database.h"

#include <sqlite3.h>

#include <limits>
#include <utility>

namespace tarmelon {

Statement::Statement(Database &db, std::string_view text)
    : Statement(db.handle(), text)
{
    m_database = &db;
}

Statement::Statement(sqlite3 *db, std::string_view text)
{
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        m_prepareCode = SQLITE_TOOBIG;
        return;
    }
    // The length is passed, so the text needs no terminating NUL; an empty view
    // may carry a null pointer, which the engine would take for misuse.
    const char *bytes = text.data() != nullptr ? text.data() : "";
    const char *tail = nullptr;
    m_prepareCode = sqlite3_prepare_v2(db, bytes, static_cast<int>(text.size()), &m_statement, &tail);
    if (m_prepareCode == SQLITE_OK && tail != nullptr)
        m_tail = text.substr(static_cast<std::size_t>(tail - bytes));
}

Statement::~Statement()
{
    if (m_database != nullptr && wasRecompiled())
        m_database->noteSchemaChange();
    sqlite3_finalize(m_statement);
}

Statement::Statement(Statement &&other) noexcept
    : m_database(std::exchange(other.m_database, nullptr))
    , m_statement(std::exchange(other.m_statement, nullptr))
    , m_prepareCode(other.m_prepareCode)
    , m_tail(std::exchange(other.m_tail, {}))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        if (m_database != nullptr && wasRecompiled())
            m_database->noteSchemaChange();
        sqlite3_finalize(m_statement);
        m_database = std::exchange(other.m_database, nullptr);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_prepareCode = other.m_prepareCode;
        m_tail = std::exchange(other.m_tail, {});
    }
    return *this;
}

int Statement::step()
{
    return sqlite3_step(m_statement);
}

int Statement::reset()
{
    return sqlite3_reset(m_statement);
}

int Statement::bindText(int parameter, std::string_view text)
{
    // A null pointer would bind NULL, which an empty view may carry.
    const char *bytes = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(m_statement, parameter, bytes, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int Statement::bindNull(int parameter)
{
    return sqlite3_bind_null(m_statement, parameter);
}

int Statement::bindBlob(int parameter, std::string_view bytes)
{
    // A null pointer would bind NULL, which an empty view may carry.
    const char *data = bytes.data() != nullptr ? bytes.data() : "";
    return sqlite3_bind_blob64(m_statement, parameter, data, bytes.size(), SQLITE_STATIC);
}

int Statement::bindInt64(int parameter, long long value)
{
    return sqlite3_bind_int64(m_statement, parameter, value);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

int Statement::columnType(int column) const
{
    return sqlite3_column_type(m_statement, column);
}

std::string_view Statement::columnText(int column) const
{
    // The text first, then its length: the length of the value as converted.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int length = sqlite3_column_bytes(m_statement, column);
    if (bytes == nullptr)
        return {};
    return {bytes, static_cast<std::size_t>(length)};
}

bool Statement::wasRecompiled() const
{
    return m_statement != nullptr && sqlite3_stmt_status(m_statement, SQLITE_STMTSTATUS_REPREPARE, 0) > 0;
}

long long Statement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double Statement::columnDouble(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

std::string_view Statement::columnBlob(int column) const
{
    // The bytes first, then their length, as for text.
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    const int length = sqlite3_column_bytes(m_statement, column);
    if (bytes == nullptr)
        return {};
    return {bytes, static_cast<std::size_t>(length)};
}

} // namespace tarmelon
