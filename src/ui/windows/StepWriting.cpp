// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/StepWriting.h"

#include "ui/widgets/Dialogs.h"
#include "ui/windows/EditHistory.h"
#include "ui/windows/MainWindowAccess.h"

// The transaction opens in the initializer list; if it fails, the box is shown and no step is
// begun, so canWrite() is false.
StepWriting::StepWriting(MainWindowAccess &window, Change change)
    : m_window(window)
    , m_transaction(window.connection())
{
    if (!m_transaction.isOpen()) {
        Dialogs::plainError(m_transaction.errorText());
        return;
    }
    EditHistory *history = m_window.editHistory();
    // Without a kept history m_step stays empty and the change is written alone.
    if (history == nullptr || !history->isKept())
        return;
    tarmelon::ChangeHistory &kept = history->history();
    // The step begins inside the transaction just opened.
    m_step.emplace(change == Change::AddsRecordsOnly ? kept.beginAddingRecords() : kept.beginStep());
}

bool StepWriting::finish(const tarmelon::StepDescription &description)
{
    // The constructor has already reported the failure.
    if (!m_transaction.isOpen())
        return false;
    // The step is stored before the commit, so that a failure rolls back both the change and its
    // step.
    if (m_step && !m_step->store(description)) {
        Dialogs::plainError(m_step->errorText());
        m_transaction.rollback();
        return false;
    }
    if (!m_transaction.commit()) {
        Dialogs::plainError(m_transaction.errorText());
        m_transaction.rollback();
        return false;
    }
    if (EditHistory *history = m_window.editHistory())
        history->nameCommands();
    return true;
}
