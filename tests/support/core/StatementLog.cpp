// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/StatementLog.h"

#include <sqlite3.h>

namespace {

// Called by SQLite when each statement starts; log is the statements list given at registration,
// and text is the statement's SQL before parameters are filled in.
int traceStatement(unsigned /*type*/, void *log, void * /*statement*/, void *text)
{
    const QString sql = QString::fromUtf8(static_cast<const char *>(text));
    // SQLite passes a text beginning with "--" for statements run by a trigger, so these are
    // skipped.
    if (!sql.startsWith(QLatin1String("--")))
        static_cast<QStringList *>(log)->append(sql);
    return 0;
}

} // namespace

StatementLog::StatementLog(sqlite3 *db)
    : m_db(db)
{
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &traceStatement, &statements);
}

StatementLog::~StatementLog()
{
    // Passing a mask of 0 removes the callback, so SQLite never writes into the list after it is
    // destroyed.
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}
