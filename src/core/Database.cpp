// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Database.h"

#include <sqlite3.h>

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

Database::Result Database::open(const QString &fileName)
{
    // The engine would otherwise hand out a second handle and the first, with
    // its locks, would live until the process ends.
    sqlite3_close_v2(std::exchange(m_db, nullptr));
    const int code = sqlite3_open_v2(fileName.toUtf8().constData(), &m_db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK)
        return {};
    // With a null handle (out of memory) the engine still answers "out of memory".
    return {code, QString::fromUtf8(sqlite3_errmsg(m_db))};
}

Database::Result Database::exec(const QByteArray &statements, RowCallback callback, void *argument)
{
    char *message = nullptr;
    m_rowFailure = nullptr;
    const int code = sqlite3_exec(m_db, statements.constData(), callback, argument, &message);
    if (m_rowFailure) {
        // The engine has stopped at the failed row and says only "query
        // aborted"; the failure itself tells the caller what went wrong.
        sqlite3_free(message);
        std::rethrow_exception(std::exchange(m_rowFailure, nullptr));
    }
    if (code == SQLITE_OK)
        return {};
    Result result{code, message != nullptr ? QString::fromUtf8(message) : textWithoutEngineMessage(code)};
    sqlite3_free(message);
    return result;
}

qint64 Database::totalChanges() const
{
    return m_db != nullptr ? sqlite3_total_changes64(m_db) : 0;
}

qint64 Database::lastInsertedKey() const
{
    return m_db != nullptr ? sqlite3_last_insert_rowid(m_db) : 0;
}

} // namespace tarmelon
