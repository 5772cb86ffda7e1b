// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Database.h"
#include "core/OrgTable.h"
#include "core/Statement.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tarmelon {

// The records a catalogue already holds, to tell which rows of an import
// repeat one of them. A record is taken as the list shows it (core/DbText.h,
// shownUtf8): a saved list holds a value stored with a NUL or malformed UTF-8
// as the list showed it, and imported again it must not come back as a new
// record. A catalogue may hold a million records, so only a hash of each
// record's six shown values is kept, with its id; a row whose hash matches is
// compared with the stored record exactly, read again by that id.
class ExistingRecords
{
public:
    // The six values of org after id, in the table's order, as UTF-8 bytes.
    using Values = std::array<std::string_view, orgColumnCount>;

    // The hash of six values by which records and rows are first compared.
    static std::size_t hashOf(const Values &values);

    // Reads every record once. The connection must outlive this object.
    explicit ExistingRecords(Database &db);

    // The engine's text when the catalogue could not be read; empty otherwise.
    const QString &errorText() const { return m_errorText; }

    // Whether a record shows exactly these bytes in each of its six values;
    // nothing when the engine failed, and then errorText() says why.
    std::optional<bool> contains(const Values &values);

private:
    Database &m_db;
    std::vector<std::pair<std::size_t, qint64>> m_idsByHash; // sorted by hash
    QByteArray m_lookupText;
    std::optional<Statement> m_lookup;
    QString m_errorText;
};

} // namespace tarmelon
