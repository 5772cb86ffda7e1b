// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tarmelon {

class Database;

// The bytes of a text the program built, as a Statement takes them. The view
// lives no longer than the text, nor does the tail of a statement made from it.
inline std::string_view bytesOf(const QByteArray &text)
{
    return {text.constData(), static_cast<std::size_t>(text.size())};
}

// One compiled statement, finalized when it goes, whatever path leaves the
// scope. It is a thin layer: every result is the engine's own result code
// (SQLITE_ROW, SQLITE_DONE, an error), so callers compare with the engine's
// constants and take the error text from the connection.
class Statement
{
public:
    // Compiles the first statement of the text. A text of blanks and comments
    // only compiles to no statement at all, with SQLITE_OK: isEmpty() tells.
    Statement(Database &db, std::string_view text);
    Statement(sqlite3 *db, std::string_view text);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    // The moved-from statement holds no statement.
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;

    // The result of compiling; SQLITE_OK unless the text was refused.
    int prepareCode() const { return m_prepareCode; }
    bool isEmpty() const { return m_statement == nullptr; }
    // What follows the compiled statement in the text: blanks, further
    // statements, or nothing (also when the text was refused). It points into
    // the caller's text.
    std::string_view tail() const { return m_tail; }

    // With no statement (refused, empty, moved from) the engine answers
    // SQLITE_MISUSE.
    int step();
    // Back to before the first row; the bound values stay.
    int reset();

    // Parameters are numbered from 1, as in the statement text (?1, ?2, …).
    // The bytes are copied, NULs inside included; empty text binds '' and
    // never NULL.
    int bindText(int parameter, std::string_view text);
    int bindNull(int parameter);
    // The bytes are not copied, as a changeset may be large: they must stay
    // as they are until the statement is stepped and reset, or goes. Empty
    // bytes bind an empty blob, never NULL.
    int bindBlob(int parameter, std::string_view bytes);
    int bindInt64(int parameter, long long value);

    int columnCount() const;
    // The storage class of the column in the current row (SQLITE_NULL,
    // SQLITE_TEXT, …), as it is before any of the reads below converts it.
    int columnType(int column) const;
    // The value as text, every byte of it: a NUL inside stays, where a row
    // callback's text would stop. The engine ends the bytes with a NUL of its
    // own, so data() is also the text a row callback sees. NULL reads as empty
    // with a null data(). The bytes live until the next step, reset or read of
    // the column as another type.
    std::string_view columnText(int column) const;
    long long columnInt64(int column) const;
    double columnDouble(int column) const;
    // A blob's bytes, as long as columnText's; NULL reads as empty.
    std::string_view columnBlob(int column) const;

    // Whether the engine compiled the statement again while it ran, as it does
    // when another program changed the catalogue's schema meanwhile.
    bool wasRecompiled() const;

    sqlite3_stmt *handle() const { return m_statement; }

private:
    // The connection told of a schema found changed, when made from one.
    Database *m_database = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    int m_prepareCode = 0;
    std::string_view m_tail;
};

} // namespace tarmelon
