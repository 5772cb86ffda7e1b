// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ChangeHistory.h"
#include "core/RecordId.h"
#include "core/StatementTexts.h"

#include <QByteArray>

class TForm1;

// Every write of an organisation's record, each in a write transaction of its
// own, so that it waits a few seconds for another program's lock, with its
// step of the change history beside it (StepWriting). A change and a deletion write
// only when the record still holds what the person was shown: another program
// may have changed or deleted it meanwhile, and its version is never written
// over. Whatever goes wrong is shown here; each says whether the catalogue
// changed.
namespace recordWrites {

// The record added is named in added.
bool add(TForm1 &window, const tarmelon::statements::RecordTexts &record, tarmelon::RecordId &added);
bool change(TForm1 &window, tarmelon::RecordId id, const tarmelon::statements::RecordTexts &shown,
            const tarmelon::statements::RecordTexts &record);
bool remove(TForm1 &window, tarmelon::RecordId id, const tarmelon::statements::RecordTexts &shown);

// A reference list's entry added, renamed or deleted: in a write transaction
// as well, but with no check of what was shown, as an entry's id is all that
// the list keeps of it.
bool writeReference(TForm1 &window, const QByteArray &statement, const tarmelon::StepDescription &step);

} // namespace recordWrites
