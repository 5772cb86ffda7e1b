// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ExistingRecords.h"

#include "core/DbText.h"
#include "core/StatementTexts.h"

#include <QHashFunctions>

#include <sqlite3.h>

#include <algorithm>

namespace tarmelon {

// Reads the catalogue once and keeps, for each record, a hash of its six shown values with its id,
// sorted by hash. contains() answers whether an import row repeats a record. A row whose hash
// matches is checked against each matching record by reading it again by id with one lookup
// statement, prepared on first need and reused. Any engine failure sets errorText(), and
// contains() then answers nothing.
std::size_t ExistingRecords::hashOf(const Values &values)
{
    std::size_t hash = 0;
    for (const std::string_view value : values) {
        // The length goes in too, so that text moved from one value into the
        // next does not hash alike.
        hash = qHash(value.size(), hash);
        hash = qHashBits(value.data(), value.size(), hash);
    }
    return hash;
}

ExistingRecords::ExistingRecords(Database &db)
    : m_db(db)
    , m_lookupText(statements::recordById())
{
    const QByteArray scanText = statements::scanForRepeats();
    Statement scan(db, bytesOf(scanText));
    // The scan's column 0 is the id and columns 1 to 6 are the values.
    if (scan.prepareCode() != SQLITE_OK) {
        m_errorText = db.errorText();
        return;
    }
    int code = SQLITE_ROW;
    while ((code = scan.step()) == SQLITE_ROW) {
        Values values;
        for (std::size_t column = 0; column < values.size(); ++column)
            values[column] = shownUtf8(scan.columnText(static_cast<int>(column) + 1));
        m_idsByHash.emplace_back(hashOf(values), scan.columnInt64(0));
    }
    // A scan that stopped early is dropped whole, so no record is judged from half the catalogue;
    // errorText() says why.
    if (code != SQLITE_DONE) {
        m_errorText = db.errorText();
        m_idsByHash.clear();
        return;
    }
    // Pairs sort by hash and then by id, which is the order equal_range below relies on.
    std::sort(m_idsByHash.begin(), m_idsByHash.end());
}

std::optional<bool> ExistingRecords::contains(const Values &values)
{
    if (m_idsByHash.empty())
        return false;
    const std::size_t hash = hashOf(values);
    // Only the hash is compared, so the id 0 in the probe is never read. For example, hashes {5,
    // 7, 7, 9} probed with 7 give the two middle entries.
    auto [match, end] = std::equal_range(m_idsByHash.begin(), m_idsByHash.end(), std::pair(hash, qint64(0)),
                                         [](const auto &left, const auto &right) { return left.first < right.first; });
    if (match == end)
        return false;
    if (!m_lookup) {
        m_lookup.emplace(m_db, bytesOf(m_lookupText));
        if (m_lookup->prepareCode() != SQLITE_OK) {
            m_errorText = m_db.errorText();
            // A statement that failed to prepare is dropped, so the next call prepares it again.
            m_lookup.reset();
            return std::nullopt;
        }
    }
    for (; match != end; ++match) {
        if (m_lookup->bindInt64(1, match->second) != SQLITE_OK) {
            m_errorText = m_db.errorText();
            return std::nullopt;
        }
        const int code = m_lookup->step();
        bool same = code == SQLITE_ROW; // SQLITE_DONE: gone since the scan
        for (std::size_t column = 0; column < values.size() && same; ++column)
            same = shownUtf8(m_lookup->columnText(static_cast<int>(column))) == values[column];
        if (code != SQLITE_ROW && code != SQLITE_DONE)
            m_errorText = m_db.errorText();
        // A statement left on a row would keep the catalogue's read lock.
        m_lookup->reset();
        if (!m_errorText.isEmpty())
            return std::nullopt;
        if (same)
            return true;
    }
    return false;
}

} // namespace tarmelon
