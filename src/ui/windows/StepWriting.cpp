// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/StepWriting.h"

#include "ui/widgets/Dialogs.h"
#include "ui/windows/EditHistory.h"

StepWriting::StepWriting(EditHistory *history, Change change)
    : m_history(history)
{
    if (m_history == nullptr || !m_history->isKept())
        return;
    m_transaction.emplace(m_history->catalogue());
    if (!m_transaction->isOpen()) {
        Dialogs::plainError(m_transaction->errorText());
        m_transaction.reset();
        m_canWrite = false;
        return;
    }
    tarmelon::ChangeHistory &kept = m_history->history();
    m_step.emplace(change == Change::AddsRecordsOnly ? kept.beginAddingRecords() : kept.beginStep());
}

bool StepWriting::finish(const tarmelon::StepDescription &description)
{
    if (!m_transaction)
        return m_canWrite;
    if (!m_step->store(description)) {
        Dialogs::plainError(m_step->errorText());
        m_transaction->rollback();
        return false;
    }
    if (!m_transaction->commit()) {
        Dialogs::plainError(m_transaction->errorText());
        m_transaction->rollback();
        return false;
    }
    m_history->nameCommands();
    return true;
}
