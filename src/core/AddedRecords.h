// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ChangesetApply.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace tarmelon {

class Database;

// A step that only added organisations, as an import does, kept without the
// engine's session: the session's changeset of 100 000 rows costs twice the
// import itself to make and 27 MB to keep, most of which no undo ever reads.
//
// While the connection holds the write lock nobody else adds a row, so the
// step's records are those above the largest id at its start, one after the
// other. The step keeps where they start and a digest of each as it was
// stored, 8 bytes a record; its first undo reads them back, refuses if
// another program changed or deleted one, and only then makes the changeset
// of their insertion, which from there on is the step, as the session would
// have made it.
//
//     WriteTransaction transaction(db);
//     AddedRecords added(db);
//     ... insert the records, nothing else ...
//     std::optional<std::string> kept = added.kept(); // or errorText()
class AddedRecords
{
public:
    // Within the caller's write transaction, before the first record goes in.
    explicit AddedRecords(Database &db);

    // What the step keeps: the first record's id and each record's digest;
    // empty when it added none. Nothing, with errorText(), when the
    // connection did more since the start than add records, or the engine
    // failed.
    std::optional<std::string> kept();
    const QString &errorText() const { return m_errorText; }

private:
    Database &m_db;
    qint64 m_largestIdBefore = 0;
    qint64 m_changesBefore = 0;
    QString m_errorText;
};

struct AddedRecordsTakenBack
{
    ChangesetApplied result;
    std::string changeset; // the records' insertion, when result.ok
};

// The step taken back within the caller's write transaction: every record
// compared with its digest, then all of them deleted; at the first one that
// another program changed or deleted, nothing.
AddedRecordsTakenBack takeBackAddedRecords(Database &db, std::string_view kept);

} // namespace tarmelon
