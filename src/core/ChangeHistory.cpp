// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ChangeHistory.h"

#include "core/Database.h"
#include "core/DbText.h"
#include "core/HistoryTable.h"
#include "core/Statement.h"
#include "core/WriteTransaction.h"

#include <sqlite3.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// The history's statements, on its table.
QByteArray onHistory(const char *before, const char *after = "")
{
    // Joins before, the history table's name and after into one statement text; the name is copied
    // by its size, not up to a terminator.
    return before + QByteArray(historyTableName.data(), static_cast<qsizetype>(historyTableName.size())) + after;
}

// A step holds one of its two forms (store()).
const QByteArray keptBytes = "coalesce(length(changeset),length(added_records))";
// The column order here fixes the indexes 0 to 6 that stepOfRow reads; keptBytes measures
// whichever of the two blobs is not null.
const QByteArray stepColumns = "select id,time,kind,name,records,undone," + keptBytes + " from ";

// Reads one row selected with stepColumns; the time is stored as seconds since the epoch and read
// back in UTC.
HistoryStep stepOfRow(const Statement &row)
{
    HistoryStep step;
    step.id = row.columnInt64(0);
    step.time = QDateTime::fromSecsSinceEpoch(row.columnInt64(1), Qt::UTC);
    // The stored integer is cast back without a range check; store() writes it from a StepKind.
    step.kind = static_cast<StepKind>(row.columnInt64(2));
    step.name = textFromDb(row.columnText(3).data());
    step.records = row.columnInt64(4);
    step.undone = row.columnInt64(5) != 0;
    step.bytes = row.columnInt64(6);
    return step;
}

// Turns the single pick of undo() or redo() into the list apply() takes: empty when there is no
// step, which apply() reports as nothing to do.
std::vector<HistoryStep> listOf(const std::optional<HistoryStep> &step)
{
    return step ? std::vector<HistoryStep>{*step} : std::vector<HistoryStep>{};
}

QString journalProblem(const QString &reason)
{
    return u"Изменение не записано в журнал: %1"_s.arg(reason);
}

} // namespace

// The label for each step kind in the history's list; a number outside the enum falls through to
// an empty string.
QString stepKindText(StepKind kind)
{
    switch (kind) {
    case StepKind::RecordAdded:
        return u"Добавление записи"_s;
    case StepKind::RecordChanged:
        return u"Изменение записи"_s;
    case StepKind::RecordDeleted:
        return u"Удаление записи"_s;
    case StepKind::Import:
        return u"Импорт"_s;
    case StepKind::ReferenceStored:
        return u"Запись в справочник"_s;
    case StepKind::ReferenceDeleted:
        return u"Удаление из справочника"_s;
    }
    return {};
}

ChangeHistory::ChangeHistory(Database &db, bool keeping, HistoryBounds bounds)
    : m_db(db)
    , m_keeping(keeping)
    , m_bounds(bounds)
{
}

ChangeHistory::Step::Step(ChangeHistory *history, std::unique_ptr<ChangeCapture> capture,
                          std::unique_ptr<AddedRecords> added)
    : m_history(history)
    , m_capture(std::move(capture))
    , m_added(std::move(added))
{
}

// With keeping off, the step holds neither a capture nor added records, so its store() succeeds at
// once without writing anything.
ChangeHistory::Step ChangeHistory::beginStep()
{
    if (!m_keeping)
        return Step(this, nullptr);
    // The capture starts here, so only statements run after this call belong to the step; a
    // capture that fails to start is reported by store().
    return Step(this, std::make_unique<ChangeCapture>(m_db));
}

ChangeHistory::Step ChangeHistory::beginAddingRecords()
{
    if (!m_keeping)
        return Step(this, nullptr);
    // AddedRecords tracks the new rows instead of a session; no changeset is made for them until
    // the step's first undo.
    return Step(this, nullptr, std::make_unique<AddedRecords>(m_db));
}

bool ChangeHistory::Step::store(const StepDescription &description)
{
    // Added-records form: kept() yields the bytes to keep, empty when nothing was added (then no
    // row is written), or nothing on failure.
    if (m_added) {
        const std::optional<std::string> kept = m_added->kept();
        if (!kept) {
            m_errorText = journalProblem(m_added->errorText());
            return false;
        }
        // Dropped before the history row is written, just as the capture is below.
        m_added.reset();
        if (!kept->empty())
            m_errorText = m_history->store(Form::AddedRecords, *kept, description);
        return m_errorText.isEmpty();
    }
    if (!m_capture)
        return true;
    // The error text is copied whether or not a changeset came back, so a capture that failed to
    // start reaches the caller through errorText().
    const std::optional<Changeset> changeset = m_capture->changeset();
    m_errorText = m_capture->errorText();
    m_capture.reset(); // what the history writes next is no part of the step
    if (!changeset)
        return false;
    // A step that changed nothing, or changed rows and changed them back, writes no history row
    // and so also drops no undone steps.
    if (changeset->isEmpty())
        return true;
    m_errorText = m_history->store(Form::Changeset, changeset->bytes(), description);
    return m_errorText.isEmpty();
}

// Returns an empty string on success, otherwise the reason to show; it runs inside the caller's
// transaction, so rolling back after a failure takes the change with it.
QString ChangeHistory::store(Form form, std::string_view bytes, const StepDescription &description)
{
    // A step is kept in one of two forms, the other column null: the engine's
    // changeset, or, for a step that only added organisations until its
    // first undo makes their changeset, their first id and a digest of each
    // (core/AddedRecords.h).
    const QByteArray create = onHistory(
        "create table if not exists ",
        "(`id` integer primary key autoincrement, `time` integer not null, `kind` integer not null, "
        "`name` text not null, `records` integer not null, `undone` integer not null default 0, "
        "`changeset` blob, `added_records` blob, check((`changeset` is null)<>(`added_records` is null)))");
    // The steps taken back can no longer be done again after a new one.
    const QByteArray dropUndone = onHistory("delete from ", " where undone=1");
    // The table is created with the first step; the undone steps are deleted before the insert, so
    // a redo can never replay one over the new change.
    for (const QByteArray &text : {create, dropUndone}) {
        if (const Database::Result done = m_db.exec(text, nullptr, nullptr); !done.ok())
            return journalProblem(done.errorText);
    }
    // The form chooses which blob column receives the bytes; the other stays null, as the check in
    // create requires.
    const QByteArray insertText = onHistory(
        "insert into ", form == Form::Changeset ? "(time,kind,name,records,changeset) values(?1,?2,?3,?4,?5)"
                                                : "(time,kind,name,records,added_records) values(?1,?2,?3,?4,?5)");
    Statement insert(m_db, bytesOf(insertText));
    const QByteArray name = description.name.toUtf8();
    // Seconds since the epoch, which stepOfRow reads back in UTC.
    insert.bindInt64(1, QDateTime::currentSecsSinceEpoch());
    insert.bindInt64(2, static_cast<int>(description.kind));
    insert.bindText(3, bytesOf(name));
    insert.bindInt64(4, description.records);
    insert.bindBlob(5, bytes);
    if (insert.step() != SQLITE_DONE)
        return journalProblem(m_db.errorText());
    // Trimming runs after every stored step, in the same transaction.
    return trim();
}

// Walks the steps newest first, summing their kept sizes, and at the first step past a bound
// deletes it and every older one. With a byte bound of 100 and sizes 60, 30, 20: the sums are 60,
// 90, then 110 > 100, so the third step and all older go. With a step bound of 1000, the 1001st
// step is the first deleted.
QString ChangeHistory::trim()
{
    const QByteArray sizesText = onHistory(("select id," + keptBytes + " from ").constData(), " order by id desc");
    Statement sizes(m_db, bytesOf(sizesText));
    int kept = 0;
    qint64 bytes = 0;
    int stepped = SQLITE_ROW;
    while ((stepped = sizes.step()) == SQLITE_ROW) {
        bytes += sizes.columnInt64(1);
        // The newest step stays whatever its size: the change just made can
        // always be taken back.
        if (kept > 0 && (kept == m_bounds.steps || bytes > m_bounds.bytes)) {
            // Ids only grow, so id<= the current row's id removes exactly this step and all older
            // ones.
            const QByteArray dropText = onHistory("delete from ", " where id<=?1");
            Statement drop(m_db, bytesOf(dropText));
            drop.bindInt64(1, sizes.columnInt64(0));
            // The size query is reset before the delete runs, ending its read of the table being
            // deleted from.
            sizes.reset();
            return drop.step() == SQLITE_DONE ? QString() : journalProblem(m_db.errorText());
        }
        ++kept;
    }
    // Ending on anything but SQLITE_DONE means the walk stopped on an engine error.
    return stepped == SQLITE_DONE ? QString() : journalProblem(m_db.errorText());
}

// Queries the schema so that steps(), stepAt() and clear() answer empty, rather than fail, on a
// catalogue that has never stored a step.
bool ChangeHistory::tableExists()
{
    Statement table(m_db, "select 1 from sqlite_schema where type='table' and name=?1;");
    table.bindText(1, historyTableName);
    return table.step() == SQLITE_ROW;
}

std::vector<HistoryStep> ChangeHistory::steps()
{
    std::vector<HistoryStep> all;
    if (!m_keeping || !tableExists())
        return all;
    const QByteArray text = onHistory(stepColumns.constData(), " order by id desc");
    Statement rows(m_db, bytesOf(text));
    while (rows.step() == SQLITE_ROW)
        all.push_back(stepOfRow(rows));
    return all;
}

std::optional<HistoryStep> ChangeHistory::stepAt(Pick pick)
{
    if (!m_keeping || !tableExists())
        return std::nullopt;
    // Undone steps sit above the done ones, since a new step deletes them. So the next undo is the
    // newest done step, and the next redo is the oldest undone step, the last one taken back.
    const QByteArray text = onHistory(stepColumns.constData(), pick == Pick::LastDone
                                                                   ? " where undone=0 order by id desc limit 1"
                                                                   : " where undone=1 order by id limit 1");
    Statement row(m_db, bytesOf(text));
    if (row.step() != SQLITE_ROW)
        return std::nullopt;
    return stepOfRow(row);
}

std::optional<HistoryStep> ChangeHistory::nextUndo()
{
    return stepAt(Pick::LastDone);
}

std::optional<HistoryStep> ChangeHistory::nextRedo()
{
    return stepAt(Pick::FirstUndone);
}

HistoryMove ChangeHistory::undo()
{
    return move(ApplyDirection::Back, [this] { return listOf(nextUndo()); });
}

HistoryMove ChangeHistory::redo()
{
    return move(ApplyDirection::Forward, [this] { return listOf(nextRedo()); });
}

// Keeps every done step with an id at or above stepId, newest first as steps() lists them, so
// apply() takes them back in reverse order of making. An id with no done step at or above it gives
// an empty list.
HistoryMove ChangeHistory::undoThrough(qint64 stepId)
{
    return move(ApplyDirection::Back, [this, stepId] {
        std::vector<HistoryStep> newest;
        for (const HistoryStep &step : steps()) {
            if (step.id >= stepId && !step.undone)
                newest.push_back(step);
        }
        return newest;
    });
}

HistoryMove ChangeHistory::move(ApplyDirection direction, const std::function<std::vector<HistoryStep>()> &pick)
{
    // The steps are picked inside the transaction: another program may have
    // added or taken back one since the menu named it.
    WriteTransaction transaction(m_db);
    if (!transaction.isOpen())
        return {false, transaction.errorText(), std::nullopt, std::nullopt};
    // Only a fully successful apply is committed; on any failure this method returns without
    // calling commit().
    HistoryMove moved = apply(direction, pick());
    if (moved.ok && !transaction.commit())
        return {false, transaction.errorText(), std::nullopt, std::nullopt};
    return moved;
}

// Applies the steps in the given order and returns at the first failure with the failing step,
// relying on the caller's transaction for all or nothing. On success, step and record describe the
// last step applied.
HistoryMove ChangeHistory::apply(ApplyDirection direction, const std::vector<HistoryStep> &steps)
{
    const bool back = direction == ApplyDirection::Back;
    const QString refused = back ? u"Отмена не выполнена"_s : u"Повтор не выполнен"_s;
    if (steps.empty())
        return {false, back ? u"Отменять нечего."_s : u"Повторять нечего."_s, std::nullopt, std::nullopt};
    const QByteArray keptText = onHistory("select changeset,added_records from ", " where id=?1");
    const QByteArray markText = onHistory("update ", " set undone=?2 where id=?1");
    // From its first undo on, a step of added records is kept as their changeset.
    const QByteArray madeText = onHistory("update ", " set undone=1,changeset=?2,added_records=null where id=?1");
    HistoryMove moved;
    for (const HistoryStep &step : steps) {
        Statement kept(m_db, bytesOf(keptText));
        kept.bindInt64(1, step.id);
        // A missing row for the id ends the whole move with the engine's text.
        if (kept.step() != SQLITE_ROW)
            return {false, u"%1: %2"_s.arg(refused, m_db.errorText()), std::nullopt, std::nullopt};
        // Only a step that is done holds added records: only an undo meets them.
        const bool added = back && kept.columnType(1) != SQLITE_NULL;
        AddedRecordsTakenBack made;
        // For added records, takeBackAddedRecords both removes them and builds their changeset;
        // its result stands in for applyChangeset's.
        if (added)
            made = takeBackAddedRecords(m_db, kept.columnBlob(1));
        const ChangesetApplied applied = added ? made.result : applyChangeset(m_db, kept.columnBlob(0), direction);
        if (applied.conflict) {
            return {false, u"%1, ничего не изменено: %2."_s.arg(refused, applied.conflict->description()), step,
                    std::nullopt};
        }
        if (!applied.ok)
            return {false, u"%1: %2"_s.arg(refused, applied.errorText), step, std::nullopt};
        // For added records this is the changeset just made. It replaces their digest below, so
        // later redos and undos of the step go through applyChangeset like any other step.
        const std::string_view changeset = added ? std::string_view(made.changeset) : kept.columnBlob(0);
        // A step that deleted one organisation yields its id; one touching none or several yields
        // nothing. Each step overwrites this, so only the last step's record remains.
        moved.record = onlyRecordOf(changeset);
        // A step of added records gets madeText, which sets undone=1 together with its new
        // changeset; any other step only sets undone to 1 on an undo or 0 on a redo.
        Statement mark(m_db, bytesOf(added ? madeText : markText));
        mark.bindInt64(1, step.id);
        if (added)
            mark.bindBlob(2, changeset);
        else
            mark.bindInt64(2, back ? 1 : 0);
        if (mark.step() != SQLITE_DONE)
            return {false, u"%1: %2"_s.arg(refused, m_db.errorText()), step, std::nullopt};
        moved.step = step;
        // The copy is updated to match what the mark just wrote, since the row is not read again.
        moved.step->undone = back;
    }
    moved.ok = true;
    return moved;
}

// The error is cleared first, so a success leaves errorText() empty.
bool ChangeHistory::clear()
{
    m_errorText.clear();
    // Nothing to empty without keeping or before the table exists; that counts as success.
    if (!m_keeping || !tableExists())
        return true;
    WriteTransaction transaction(m_db);
    if (!transaction.isOpen()) {
        m_errorText = transaction.errorText();
        return false;
    }
    // The rows go but the table stays, and with it the engine's autoincrement counter, so new
    // steps get ids above those that were cleared.
    const Database::Result emptied = m_db.exec(onHistory("delete from ", ";"), nullptr, nullptr);
    if (!emptied.ok()) {
        m_errorText = u"Журнал не очищен: %1"_s.arg(emptied.errorText);
        return false;
    }
    if (!transaction.commit()) {
        m_errorText = transaction.errorText();
        return false;
    }
    return true;
}

} // namespace tarmelon
