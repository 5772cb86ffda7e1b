// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RecordId.h"
#include "core/StatementTexts.h"

#include <QString>

namespace tarmelon {

class Database;

// Whether a record of org still holds what a person saw of it, before a
// change of it is written: another program may have changed or deleted it
// since. Run inside the WriteTransaction that then writes, so that nothing
// can land between the check and the write.
enum class ShownRecordState {
    AsShown,          // every text as the list showed it
    ChangedElsewhere, // there, with some text not as shown
    DeletedElsewhere, // no longer there
    Unknown,          // the catalogue could not be read: errorText says why
};

struct ShownRecordCheck
{
    ShownRecordState state = ShownRecordState::Unknown;
    QString errorText;
};

// The record's six texts are compared as the list shows them: NULL and
// malformed UTF-8 as empty text, a value up to a NUL inside it. A record the
// list showed with a damaged value is thus "as shown" while that value stays
// as it was.
ShownRecordCheck checkShownRecord(Database &db, RecordId id, const statements::RecordTexts &shown);

// For the box that says why nothing was written: the record by the name it
// was shown with, and what became of it. Empty for AsShown.
QString shownRecordStateText(ShownRecordState state, const QString &shownName);

} // namespace tarmelon
