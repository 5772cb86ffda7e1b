// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AddedRecords.h"
#include "core/ChangeCapture.h"
#include "core/ChangesetApply.h"
#include "core/RecordId.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tarmelon {

class Database;

// What a person did in one go; the numbers are kept in the catalogue.
enum class StepKind {
    RecordAdded = 1,
    RecordChanged = 2,
    RecordDeleted = 3,
    Import = 4,
    ReferenceStored = 5, // a name of a reference list added or renamed
    ReferenceDeleted = 6,
};

// «Удаление записи», «Импорт», … for the history's list.
QString stepKindText(StepKind kind);

struct StepDescription
{
    StepKind kind = StepKind::RecordChanged;
    QString name;       // the record's, the reference's, or the imported file's
    qint64 records = 1; // how many records it added, changed or deleted
};

struct HistoryStep
{
    qint64 id = 0; // grows with every step, never given twice
    QDateTime time;
    StepKind kind = StepKind::RecordChanged;
    QString name;
    qint64 records = 0;
    bool undone = false; // taken back: it can be done again
    qint64 bytes = 0;    // what the history keeps of it
};

// How much history is kept: the last steps, and no more than so many bytes
// of them, the newest step always.
struct HistoryBounds
{
    int steps = 1000;
    qint64 bytes = 100 * 1000 * 1000;
};

// The result of an undo or a redo.
struct HistoryMove
{
    bool ok = false;
    QString errorText;               // why not, ready to show
    std::optional<HistoryStep> step; // the step undone or redone last
    // The organisation the step touched, when it touched exactly one, for the
    // list to select.
    std::optional<RecordId> record;
};

// Every change a person makes in the editing mode, as steps that can be taken
// back and done again, kept in the catalogue beside the changes themselves:
// a step is written in the transaction of its change, so the two are never
// apart, and survives a restart. Steps are taken back newest first; a new
// step drops the steps that were taken back. Another program's change to a
// row after a step refuses the step's undo whole.
//
//     WriteTransaction transaction(db);          // open
//     ChangeHistory::Step step = history.beginStep();
//     ... the statements of the change ...
//     if (!step.store({StepKind::RecordDeleted, name})) show step.errorText();
//     else transaction.commit();
//
// A step that only adds organisations (an import) begins with
// beginAddingRecords() instead, and costs far less to keep (core/AddedRecords.h).
//
// The oldest steps go first beyond the bounds. A catalogue without the
// history's table gets it with its first step.
//
// Ids: taking back an added record leaves the engine's counter of ids where
// it is, so that an id once given is never given to a new record again.
class ChangeHistory
{
public:
    // Without keeping (a catalogue that cannot be written, a start without
    // the editing mode) nothing is captured or written, and there is nothing
    // to take back.
    ChangeHistory(Database &db, bool keeping, HistoryBounds bounds = {});
    bool isKept() const { return m_keeping; }

    class Step
    {
    public:
        // Stores what was changed since beginStep() as one step, unless it
        // changed nothing. False on failure, with errorText(); the caller's
        // transaction must then be rolled back, change and all.
        bool store(const StepDescription &description);
        const QString &errorText() const { return m_errorText; }

    private:
        friend class ChangeHistory;
        Step(ChangeHistory *history, std::unique_ptr<ChangeCapture> capture,
             std::unique_ptr<AddedRecords> added = nullptr);
        ChangeHistory *m_history = nullptr;
        // One of the two while kept, or neither.
        std::unique_ptr<ChangeCapture> m_capture;
        std::unique_ptr<AddedRecords> m_added;
        QString m_errorText;
    };
    // Within the caller's open write transaction, before the change.
    Step beginStep();
    // The same, for a change that does nothing but add organisations: its
    // store() fails when the change did more.
    Step beginAddingRecords();

    // Every step, newest first; empty when none (or not kept).
    std::vector<HistoryStep> steps();
    // The step undo() would take back, and the one redo() would do again.
    std::optional<HistoryStep> nextUndo();
    std::optional<HistoryStep> nextRedo();

    // Each in a write transaction of its own, all or nothing.
    HistoryMove undo();
    HistoryMove redo();
    // Takes back the chosen step and every later one not yet taken back.
    HistoryMove undoThrough(qint64 stepId);

    // Empties the history; false with errorText() on failure.
    bool clear();
    const QString &errorText() const { return m_errorText; }

private:
    enum class Pick { LastDone, FirstUndone };
    std::optional<HistoryStep> stepAt(Pick pick);
    HistoryMove move(ApplyDirection direction, const std::function<std::vector<HistoryStep>()> &pick);
    HistoryMove apply(ApplyDirection direction, const std::vector<HistoryStep> &steps);
    bool tableExists();
    // How a step is kept (see the table's columns in store()).
    enum class Form { Changeset, AddedRecords };
    QString store(Form form, std::string_view bytes, const StepDescription &description);
    QString trim();

    Database &m_db;
    bool m_keeping = false;
    HistoryBounds m_bounds;
    QString m_errorText;
};

} // namespace tarmelon
