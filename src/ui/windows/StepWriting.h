// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ChangeHistory.h"
#include "core/WriteTransaction.h"

#include <optional>

class MainWindowAccess;

// One change a person makes, in a write transaction of its own (so that it
// waits a few seconds for another program's lock), written together with its
// step of the change history where one is kept: one transaction holds both, so
// that neither is ever in the catalogue without the other.
//
//     StepWriting writing(window);
//     if (!writing.canWrite()) return;      // the box has said why
//     ... the statements of the change ...
//     writing.finish({StepKind::RecordDeleted, name});
//
// Without a history that is kept (a catalogue that cannot be written) the
// change is written alone.
class StepWriting
{
public:
    // What the change does: an import only adds records, and its step then
    // keeps far less than a changeset of every row until it is taken back.
    enum class Change { Any, AddsRecordsOnly };
    explicit StepWriting(MainWindowAccess &window, Change change = Change::Any);
    StepWriting(const StepWriting &) = delete;
    StepWriting &operator=(const StepWriting &) = delete;

    // False when the catalogue could not be taken for writing: the box has
    // said why, and nothing may be written.
    bool canWrite() const { return m_transaction.isOpen(); }
    // For a store that writes within a transaction its caller holds.
    tarmelon::WriteTransaction &transaction() { return m_transaction; }

    // Writes the step, unless the change changed nothing, and commits the two.
    // False when either failed: the box has said why, and the change is taken
    // back with the step.
    bool finish(const tarmelon::StepDescription &description);
    // Leaving without finish() takes the change back.

private:
    MainWindowAccess &m_window;
    tarmelon::WriteTransaction m_transaction;
    std::optional<tarmelon::ChangeHistory::Step> m_step;
};
