// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RecordId.h"

#include <QString>

#include <optional>
#include <string_view>

namespace tarmelon {

class Database;

// A row that another program changed after a step, so that applying the step
// (or taking it back) would write over that change.
struct ChangeConflict
{
    enum class Kind {
        Changed, // the row holds other values than the step left
        Deleted, // the row is gone
        Present, // a row with the same id is there already
        Refused, // the catalogue's own rules refuse the row
    };
    Kind kind = Kind::Changed;
    QString table;   // org, city, cat or dias
    RecordId id = 0; // the row's key
    QString name;    // its name as the list shows it, or empty

    // Which row, and what became of it, ready to show, e.g. «после этого шага
    // в другой программе изменили запись «Татарский культурный центр» (№ 12)».
    QString description() const;
};

enum class ApplyDirection {
    Forward, // as captured: a step done again
    Back,    // inverted: a step taken back
};

struct ChangesetApplied
{
    bool ok = false;
    std::optional<ChangeConflict> conflict; // why not, when another program is the reason
    QString errorText;                      // why not, when the engine is
};

// Applies a changeset within the caller's transaction, all of it or, at the
// first conflict, none of it. Every row is compared first: a row is changed
// back only while it still holds what the changeset says it holds.
ChangesetApplied applyChangeset(Database &db, std::string_view changeset, ApplyDirection direction);

// The one organisation a changeset touches, for a list that selects it;
// nothing when it touches none or several.
std::optional<RecordId> onlyRecordOf(std::string_view changeset);

} // namespace tarmelon
