// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarmelon {

class Statement;

// The insertion of rows of one table as a changeset in the engine's own
// format, which the engine applies and inverts as one of its session's: for
// rows that went in without a session watching, read back as they are stored.
//
// The format (the engine's session extension documents it): the table's
// header, 'T', the number of columns as a varint, a byte per column (1 for a
// column of the key, else 0) and the table's name ended by a NUL; then for
// each row the operation (SQLITE_INSERT), 0 (a direct change), and every
// column's value.
class ChangesetWriter
{
public:
    // One flag per column of the table, in the table's order.
    ChangesetWriter(std::string_view table, const std::vector<bool> &keyColumns);

    // The insertion of the row the statement stands on, whose columns from
    // firstColumn on are the table's, in its order.
    void addInsertion(const Statement &row, int firstColumn);
    // The values of the row added last, as the changeset holds them.
    std::string_view lastValues() const;

    std::string_view bytes() const { return m_bytes; }
    std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
    std::size_t m_lastValues = 0;
};

// Appends the values of the statement's row, from firstColumn on, as a
// changeset holds them: each a byte of its type (the engine's SQLITE_INTEGER,
// …), then an integer or a real as 8 bytes, most significant first, a text or
// a blob as a varint of its length and its bytes; NULL is the byte alone.
void appendChangesetValues(std::string &bytes, const Statement &row, int firstColumn);

} // namespace tarmelon
