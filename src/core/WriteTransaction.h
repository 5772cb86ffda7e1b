// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>

namespace tarmelon {

class Database;

// A change that checks before it writes, and another program's change that
// lands between the two, cannot both hold: the write lock is taken at the
// start ("begin immediate"), so what the check read stays true until the
// commit. Rolled back on every way out but commit(), an exception's included.
//
//     WriteTransaction transaction(db);
//     if (!transaction.isOpen()) { show transaction.errorText(); return; }
//     check, then write; then transaction.commit(), or leave to roll back.
//
// While it is open, a statement waits up to lockWait for another program's
// lock rather than failing at once; outside it the connection waits as it
// did before.
class WriteTransaction
{
public:
    static constexpr std::chrono::milliseconds lockWait{5000};

    explicit WriteTransaction(Database &db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    bool isOpen() const { return m_open; }
    // Why the transaction did not begin or commit, ready to show.
    const QString &errorText() const { return m_errorText; }

    // False when the engine refused; the transaction then stays open, and is
    // rolled back when it goes.
    bool commit();
    // Takes back everything written since the start; nothing when not open.
    void rollback();

private:
    void end();

    Database &m_db;
    bool m_open = false;
    QString m_errorText;
};

} // namespace tarmelon
