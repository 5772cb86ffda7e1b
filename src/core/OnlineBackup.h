// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct sqlite3_backup;

namespace tarmelon {

class Database;

// The engine's online backup, page by page from one connection's file into
// another's, finished when it goes. Between steps the source is free for any
// connection to write; a write by another connection makes the next step
// start the copy again, so that what the last step leaves is always a whole
// catalogue. A thin layer: results are the engine's codes (SQLITE_OK: more to
// copy; SQLITE_DONE; SQLITE_BUSY or SQLITE_LOCKED: try again later; an error).
class OnlineBackup
{
public:
    OnlineBackup(Database &destination, Database &source);
    ~OnlineBackup();
    OnlineBackup(const OnlineBackup &) = delete;
    OnlineBackup &operator=(const OnlineBackup &) = delete;

    // False when the engine refused to begin: the destination's errorText() says why.
    bool isStarted() const { return m_backup != nullptr; }
    // Copies that many pages more; a negative count copies all that remain.
    int step(int pages);
    // As of the last step.
    int remainingPages() const;
    int pageCount() const;
    // Ends the copy and tells how it ended: SQLITE_OK when every step went well.
    int finish();

private:
    sqlite3_backup *m_backup = nullptr;
};

} // namespace tarmelon
