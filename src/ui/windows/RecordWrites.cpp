// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/RecordWrites.h"

#include "core/ShownRecordCheck.h"
#include "ui/widgets/Dialogs.h"
#include "ui/windows/StepWriting.h"
#include "ui/windows/Unit1.h"

#include <optional>

namespace statements = tarmelon::statements;

namespace {

struct Shown
{
    tarmelon::RecordId id;
    const statements::RecordTexts &texts;
};

// The statement through the window's runner, which shows its failure, with
// its step of the change history; the record checked first when one was shown.
bool write(TForm1 &window, const QByteArray &statement, const tarmelon::StepDescription &step,
           std::optional<Shown> shown = std::nullopt, quint8 listTarget = TForm1::ToResultList,
           tarmelon::RecordId *inserted = nullptr)
{
    StepWriting writing(window);
    if (!writing.canWrite())
        return false;
    if (shown) {
        const tarmelon::ShownRecordCheck check = tarmelon::checkShownRecord(window.Db, shown->id, shown->texts);
        if (check.state == tarmelon::ShownRecordState::Unknown) {
            Dialogs::plainError(check.errorText);
            return false;
        }
        if (check.state != tarmelon::ShownRecordState::AsShown) {
            Dialogs::warning(tarmelon::shownRecordStateText(check.state, shown->texts.name));
            return false;
        }
    }
    const qint64 changesBefore = window.Db.totalChanges();
    window.ExecSql(statement, listTarget);
    // A statement refused changed nothing, and what it began is taken back.
    if (window.Db.totalChanges() == changesBefore)
        return false;
    // Taken now: the step's own row in the history comes after it.
    if (inserted != nullptr)
        *inserted = window.Db.lastInsertedKey();
    return writing.finish(step);
}

} // namespace

namespace recordWrites {

bool add(TForm1 &window, const statements::RecordTexts &record, tarmelon::RecordId &added)
{
    return write(window, statements::insertRecord(record), {tarmelon::StepKind::RecordAdded, record.name}, std::nullopt,
                 TForm1::ToResultList, &added);
}

bool change(TForm1 &window, tarmelon::RecordId id, const statements::RecordTexts &shown,
            const statements::RecordTexts &record)
{
    return write(window, statements::updateRecord(record, id), {tarmelon::StepKind::RecordChanged, record.name},
                 Shown{id, shown});
}

bool remove(TForm1 &window, tarmelon::RecordId id, const statements::RecordTexts &shown)
{
    return write(window, statements::deleteRecord(id), {tarmelon::StepKind::RecordDeleted, shown.name},
                 Shown{id, shown});
}

bool writeReference(TForm1 &window, const QByteArray &statement, const tarmelon::StepDescription &step)
{
    return write(window, statement, step, std::nullopt, TForm1::ToReferenceList);
}

} // namespace recordWrites
