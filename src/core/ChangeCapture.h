// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <string_view>

struct sqlite3_session;

namespace tarmelon {

class Database;

// A changeset as the engine made it: every row a step inserted, changed or
// deleted, with the values before and after. Its bytes are the engine's own,
// not copied, as an import's may be large.
class Changeset
{
public:
    Changeset() = default;
    std::string_view bytes() const { return {static_cast<const char *>(m_bytes.get()), m_size}; }
    bool isEmpty() const { return m_size == 0; }

private:
    friend class ChangeCapture;
    struct EngineFree
    {
        void operator()(void *bytes) const;
    };
    std::unique_ptr<void, EngineFree> m_bytes;
    std::size_t m_size = 0;
};

// The engine's session: from its start, every change this connection makes to
// the organisations and the three reference lists, whoever runs the statement
// (the history's own table and the engine's key counter are left out: see
// ChangeHistory). Ends when it goes.
class ChangeCapture
{
public:
    explicit ChangeCapture(Database &db);
    ~ChangeCapture();
    ChangeCapture(const ChangeCapture &) = delete;
    ChangeCapture &operator=(const ChangeCapture &) = delete;

    // False when the engine could not begin: errorText() says why.
    bool isCapturing() const { return m_session != nullptr; }
    const QString &errorText() const { return m_errorText; }

    // What was changed since the start, rows changed and changed back left
    // out; nothing when the engine failed (errorText() says why).
    std::optional<Changeset> changeset();

private:
    sqlite3_session *m_session = nullptr;
    QString m_errorText;
};

} // namespace tarmelon
