// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/RecordWrites.h"

#include "core/ShownRecordCheck.h"
#include "core/WriteTransaction.h"
#include "ui/widgets/Dialogs.h"
#include "ui/windows/Unit1.h"

#include <optional>

namespace statements = tarmelon::statements;

namespace {

struct Shown
{
    tarmelon::RecordId id;
    const statements::RecordTexts &texts;
};

// The statement through the window's runner, which shows its failure; the
// record checked first when one was shown.
bool write(TForm1 &window, const QByteArray &statement, std::optional<Shown> shown = std::nullopt,
           quint8 listTarget = TForm1::ToResultList)
{
    tarmelon::WriteTransaction transaction(window.Db);
    if (!transaction.isOpen()) {
        Dialogs::plainError(transaction.errorText());
        return false;
    }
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
    if (!transaction.commit()) {
        Dialogs::plainError(transaction.errorText());
        return false;
    }
    return true;
}

} // namespace

namespace recordWrites {

bool add(TForm1 &window, const statements::RecordTexts &record)
{
    return write(window, statements::insertRecord(record));
}

bool change(TForm1 &window, tarmelon::RecordId id, const statements::RecordTexts &shown,
            const statements::RecordTexts &record)
{
    return write(window, statements::updateRecord(record, id), Shown{id, shown});
}

bool remove(TForm1 &window, tarmelon::RecordId id, const statements::RecordTexts &shown)
{
    return write(window, statements::deleteRecord(id), Shown{id, shown});
}

bool writeReference(TForm1 &window, const QByteArray &statement)
{
    return write(window, statement, std::nullopt, TForm1::ToReferenceList);
}

} // namespace recordWrites
