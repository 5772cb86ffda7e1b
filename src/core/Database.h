// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <exception>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct sqlite3;

namespace tarmelon {

class Statement;

// The one connection to the catalogue file. It reports every failure to its
// caller as a text ready to show and shows nothing itself.
class Database
{
public:
    // The engine's row callback: argument, column count, values, column names.
    using RowCallback = int (*)(void *argument, int columnCount, char **values, char **names);

    struct Result
    {
        int code = 0;
        QString errorText; // empty when code is 0
        bool ok() const { return code == 0; }
    };

    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    Database(Database &&) = delete;
    Database &operator=(Database &&) = delete;

    // What an open may do with the file. The start makes the catalogue when it
    // is missing; a catalogue a person picked is never made where it is not;
    // a file only looked at, or only copied from, is never written.
    enum class OpenMode { CreateIfMissing, ExistingOnly, ReadOnly };

    // Opens the file, by default for reading and writing, making it when it is
    // missing. A failed open still leaves a connection behind, one that the
    // engine refuses to run anything on. An open on an object that holds a
    // connection, failed or not, first closes that one: its locks go and an
    // open transaction is rolled back.
    Result open(const QString &fileName, OpenMode mode = OpenMode::CreateIfMissing);

    // Runs every statement of the text in order and stops at the first failure,
    // exactly as the engine's own exec does (the text ends at its first NUL;
    // the callback sees each row's values as texts, NULL as a null pointer;
    // a callback that returns non-zero stops everything with "query aborted"),
    // stepping the statements itself so that a callback can learn more of its
    // row (currentRowValue). A row callback that does its work through
    // runRow() may fail with an exception: the engine is stopped at that row,
    // no later row or statement runs, and exec throws that same exception
    // once the engine has returned.
    // The columns named in valuesKept are read whole for each row as well
    // (currentRowValue); reading them costs the engine a little on each row.
    Result exec(const QByteArray &statements, RowCallback callback, void *argument,
                std::span<const int> valuesKept = {});

    // A value of the row a callback of exec() is handed, as the engine keeps
    // it: its storage class (SQLITE_TEXT, SQLITE_NULL, SQLITE_BLOB, …, as
    // read before the callback's texts were made) and every byte of its text,
    // NULs inside included, which the callback's text stops at. Only while a
    // callback of this connection's exec() runs, and only for a column its
    // exec() was asked to keep (any other reads as class 0).
    struct RowValue
    {
        int storageClass = 0;
        std::string_view bytes;
    };
    RowValue currentRowValue(int column) const;

    // How often the engine found the catalogue's schema changed since the
    // connection opened: by another program (a statement of this connection
    // then had to be compiled again) or by a statement of its own that changes
    // the schema. What was learnt of the schema before may no longer hold.
    quint64 schemaChanges() const { return m_schemaChanges; }
    void noteSchemaChange() { ++m_schemaChanges; }

    // For a row callback of this connection's exec: runs the row's work, which
    // returns nothing or the callback's result. An exception must never unwind
    // through the engine's C frames, so it is kept here for exec to throw, and
    // the engine is told to stop.
    template<typename Work>
    int runRow(Work &&work) noexcept
    {
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
                std::forward<Work>(work)();
                return 0;
            } else {
                return std::forward<Work>(work)();
            }
        } catch (...) {
            m_rowFailure = std::current_exception();
            return 1;
        }
    }

    sqlite3 *handle() const { return m_db; }

    // A number that moves when another connection, of this program or of
    // another, has committed a change to the file since this one last read
    // it; the connection's own changes leave it. Nothing when the connection
    // cannot tell (it never opened, or the file cannot be read now).
    std::optional<qint64> dataVersion();
    // How long a statement waits for another connection's lock before it
    // fails with "database is locked"; zero, the engine's own default, waits
    // not at all.
    void setBusyTimeout(std::chrono::milliseconds wait);
    // Whether the engine has the file open for reading only: so opened, or
    // write protected, which the engine then takes quietly.
    bool isReadOnly() const;
    // Whether the connection holds the file's write lock, as from the start of
    // a write transaction ("begin immediate") to its end: until then no other
    // program can write.
    bool holdsWriteLock() const;
    // The file's absolute name as the engine has it; empty without one.
    QString fileName() const;
    // The engine's text of the connection's last failure.
    QString errorText() const;

    // The rows the connection's statements have inserted, changed or deleted
    // since it opened: a statement that changed nothing leaves it as it was.
    qint64 totalChanges() const;
    // The key of the row the connection inserted last (0 before any).
    qint64 lastInsertedKey() const;

private:
    static int noticeSchemaStatements(void *self, int action, const char *, const char *, const char *, const char *);

    sqlite3 *m_db = nullptr;
    std::exception_ptr m_rowFailure; // kept by runRow until exec throws it
    quint64 m_schemaChanges = 0;
    // While exec's callback runs: the values of the columns it keeps.
    std::vector<RowValue> m_currentRow;
    bool m_rowBeingHandled = false;
};

} // namespace tarmelon
