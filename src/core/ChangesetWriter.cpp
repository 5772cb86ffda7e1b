// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ChangesetWriter.h"

#include "core/Statement.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>

namespace tarmelon {

namespace {

// The engine's varint, most significant group of seven bits first, each byte
// but the last with its high bit set. Its nine-byte form, for values of 57
// bits and more, is never needed: a length is below 2^31.
void appendVarint(std::string &bytes, std::uint64_t value)
{
    char groups[9];
    int count = 0;
    do {
        groups[count++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        bytes.push_back(static_cast<char>(groups[--count] | 0x80));
    bytes.push_back(groups[0]);
}

void appendBigEndian(std::string &bytes, std::uint64_t value)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace

void appendChangesetValues(std::string &bytes, const Statement &row, int firstColumn)
{
    const int columns = row.columnCount();
    for (int column = firstColumn; column < columns; ++column) {
        const int type = row.columnType(column);
        bytes.push_back(static_cast<char>(type));
        switch (type) {
        case SQLITE_INTEGER:
            appendBigEndian(bytes, static_cast<std::uint64_t>(row.columnInt64(column)));
            break;
        case SQLITE_FLOAT:
            appendBigEndian(bytes, std::bit_cast<std::uint64_t>(row.columnDouble(column)));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const std::string_view value = type == SQLITE_TEXT ? row.columnText(column) : row.columnBlob(column);
            appendVarint(bytes, value.size());
            bytes.append(value);
            break;
        }
        default: // SQLITE_NULL: the type says it all
            break;
        }
    }
}

ChangesetWriter::ChangesetWriter(std::string_view table, const std::vector<bool> &keyColumns)
{
    m_bytes.push_back('T');
    appendVarint(m_bytes, keyColumns.size());
    for (const bool key : keyColumns)
        m_bytes.push_back(key ? 1 : 0);
    m_bytes.append(table);
    m_bytes.push_back('\0');
}

void ChangesetWriter::addInsertion(const Statement &row, int firstColumn)
{
    m_bytes.push_back(SQLITE_INSERT);
    m_bytes.push_back(0);
    m_lastValues = m_bytes.size();
    appendChangesetValues(m_bytes, row, firstColumn);
}

std::string_view ChangesetWriter::lastValues() const
{
    return std::string_view(m_bytes).substr(m_lastValues);
}

} // namespace tarmelon
