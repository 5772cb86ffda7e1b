// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

struct sqlite3;

// Records the text of every statement a connection starts, while it lives, so
// that a test can compare the statements a command built letter by letter.
// Statements run by triggers are left out.
class StatementLog
{
public:
    explicit StatementLog(sqlite3 *db);
    ~StatementLog();
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    QStringList statements;

private:
    sqlite3 *m_db;
};
