// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WriteTransaction.h"

#include "core/Database.h"
#include "core/StatementTexts.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// SQLite extended result codes keep the primary code in the low byte, so masking with 0xFF catches
// every busy variant. The message then gives lockWait in whole seconds: 5 for 5000 ms.
QString failureText(const Database::Result &result)
{
    // "database is locked" says nothing of how long the program waited.
    if ((result.code & 0xFF) == SQLITE_BUSY)
        return u"Каталог занят другой программой дольше %1 секунд; ничего не записано. Попробуйте ещё раз."_s.arg(
            std::chrono::duration_cast<std::chrono::seconds>(WriteTransaction::lockWait).count());
    return result.errorText;
}

} // namespace

WriteTransaction::WriteTransaction(Database &db)
    : m_db(db)
{
    // The timeout is set before the begin statement, so the begin itself waits up to lockWait for
    // another program's write lock.
    m_db.setBusyTimeout(lockWait);
    const Database::Result begun = m_db.exec(statements::beginWriting(), nullptr, nullptr);
    m_open = begun.ok();
    if (!m_open) {
        m_errorText = failureText(begun);
        // Sets the busy timeout back to zero even though begin failed, since the destructor's
        // rollback does nothing while m_open is false.
        end();
    }
}

WriteTransaction::~WriteTransaction()
{
    rollback();
}

bool WriteTransaction::commit()
{
    if (!m_open)
        return false;
    const Database::Result committed = m_db.exec(statements::commit(), nullptr, nullptr);
    // On a failed commit m_open stays true and the timeout stays set, so a later commit() or the
    // destructor's rollback still finds the transaction open.
    if (!committed.ok()) {
        m_errorText = failureText(committed);
        return false;
    }
    m_open = false;
    end();
    return true;
}

void WriteTransaction::rollback()
{
    if (!m_open)
        return;
    m_db.exec(statements::rollback(), nullptr, nullptr);
    m_open = false;
    end();
}

void WriteTransaction::end()
{
    m_db.setBusyTimeout(std::chrono::milliseconds::zero());
}

} // namespace tarmelon
