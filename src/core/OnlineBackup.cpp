// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/OnlineBackup.h"

#include "core/Database.h"

#include <sqlite3.h>

#include <utility>

namespace tarmelon {

// The "main" database of each connection is paired; when the engine refuses, m_backup stays null
// and every other method checks that before calling the engine.
OnlineBackup::OnlineBackup(Database &destination, Database &source)
    : m_backup(sqlite3_backup_init(destination.handle(), "main", source.handle(), "main"))
{
}

OnlineBackup::~OnlineBackup()
{
    // Going through finish() means a backup the caller already finished is not finished a second
    // time here.
    finish();
}

int OnlineBackup::step(int pages)
{
    // With no backup, SQLITE_MISUSE is answered here and the engine is never handed a null
    // pointer.
    return m_backup != nullptr ? sqlite3_backup_step(m_backup, pages) : SQLITE_MISUSE;
}

int OnlineBackup::remainingPages() const
{
    return m_backup != nullptr ? sqlite3_backup_remaining(m_backup) : 0;
}

int OnlineBackup::pageCount() const
{
    return m_backup != nullptr ? sqlite3_backup_pagecount(m_backup) : 0;
}

int OnlineBackup::finish()
{
    // A backup finished twice would be freed twice.
    return m_backup != nullptr ? sqlite3_backup_finish(std::exchange(m_backup, nullptr)) : SQLITE_OK;
}

} // namespace tarmelon
