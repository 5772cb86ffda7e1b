#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace tarmelon {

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

    // Opens or creates the file for reading and writing. A failed open still
    // leaves a connection behind, one that the engine refuses to run anything on.
    // An open on an object that holds a connection, failed or not, first closes
    // that one: its locks go and an open transaction is rolled back.
    Result open(const QString &fileName);

    // Runs every statement of the text in order and stops at the first failure.
    Result exec(const QByteArray &statements, RowCallback callback, void *argument);

    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace tarmelon
