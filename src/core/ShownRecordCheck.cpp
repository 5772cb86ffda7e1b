// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ShownRecordCheck.h"

#include "core/Database.h"
#include "core/DbText.h"
#include "core/OrgTable.h"
#include "core/Statement.h"

#include <sqlite3.h>

#include <array>

using namespace Qt::StringLiterals;

namespace tarmelon {

ShownRecordCheck checkShownRecord(Database &db, RecordId id, const statements::RecordTexts &shown)
{
    const QByteArray text = statements::recordById();
    // recordById selects the six text columns without id, so column 0 here is name and column 5 is
    // etn.
    Statement record(db, bytesOf(text));
    // A refused statement yields Unknown with the connection's error text.
    if (record.prepareCode() != SQLITE_OK)
        return {ShownRecordState::Unknown, db.errorText()};
    record.bindInt64(1, id);
    const int stepped = record.step();
    // No row for that id means the record is gone.
    if (stepped == SQLITE_DONE)
        return {ShownRecordState::DeletedElsewhere, {}};
    // Any other code, such as SQLITE_BUSY or an error, is Unknown, with the connection's error
    // text.
    if (stepped != SQLITE_ROW)
        return {ShownRecordState::Unknown, db.errorText()};
    // This order must match org's column order in orgColumns, which recordById selects in.
    const std::array<const QString *, orgColumnCount> texts = {&shown.name, &shown.type,    &shown.director,
                                                               &shown.city, &shown.address, &shown.etn};
    // The first column that differs decides; the remaining columns are not read.
    for (int column = 0; column < static_cast<int>(texts.size()); ++column) {
        // The text a row callback is handed: up to its first NUL, null for NULL.
        if (textFromDb(record.columnText(column).data()) != *texts[static_cast<std::size_t>(column)])
            return {ShownRecordState::ChangedElsewhere, {}};
    }
    // Reached only when all six texts matched.
    return {ShownRecordState::AsShown, {}};
}

QString shownRecordStateText(ShownRecordState state, const QString &shownName)
{
    // Unknown gives empty text too, like AsShown: its reason travels in
    // ShownRecordCheck::errorText.
    switch (state) {
    case ShownRecordState::ChangedElsewhere:
        return u"Запись «%1» изменена в другой программе. Ничего не записано."_s.arg(shownName);
    case ShownRecordState::DeletedElsewhere:
        return u"Запись «%1» удалена в другой программе. Ничего не записано."_s.arg(shownName);
    case ShownRecordState::Unknown:
    case ShownRecordState::AsShown:
        break;
    }
    return {};
}

} // namespace tarmelon
