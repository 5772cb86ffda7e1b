// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ChangeCapture.h"

#include "core/Database.h"
#include "core/StatementTexts.h"

#include <sqlite3.h>

#include <array>

using namespace Qt::StringLiterals;

namespace tarmelon {

// Deleter for the changeset's bytes: the engine allocated them, so they go back through
// sqlite3_free and not through delete or free.
void Changeset::EngineFree::operator()(void *bytes) const
{
    sqlite3_free(bytes);
}

ChangeCapture::ChangeCapture(Database &db)
{
    using statements::ReferenceList;
    // The session records changes on the connection's "main" database from this call on; a failure
    // here leaves code set, so the attach loop below does not run.
    int code = sqlite3session_create(db.handle(), "main", &m_session);
    const std::array<QByteArray, 4> tables = {"org", statements::referenceTable(ReferenceList::Cities),
                                              statements::referenceTable(ReferenceList::Categories),
                                              statements::referenceTable(ReferenceList::Nationalities)};
    // A table named here that the catalogue lacks is taken up if it appears.
    for (std::size_t i = 0; i < tables.size() && code == SQLITE_OK; ++i)
        code = sqlite3session_attach(m_session, tables[i].constData());
    // On any failure the session is deleted and nulled, so isCapturing() then reports false,
    // changeset() returns nothing and errorText() holds the engine's reason.
    if (code != SQLITE_OK) {
        m_errorText = u"Изменение не записано в журнал: %1"_s.arg(QString::fromUtf8(sqlite3_errstr(code)));
        sqlite3session_delete(m_session);
        m_session = nullptr;
    }
}

ChangeCapture::~ChangeCapture()
{
    sqlite3session_delete(m_session);
}

std::optional<Changeset> ChangeCapture::changeset()
{
    if (m_session == nullptr)
        return std::nullopt;
    int size = 0;
    void *bytes = nullptr;
    // The engine allocates the bytes and writes their size; on failure anything it allocated is
    // freed here, and on success the Changeset's deleter takes ownership.
    const int code = sqlite3session_changeset(m_session, &size, &bytes);
    if (code != SQLITE_OK) {
        sqlite3_free(bytes);
        m_errorText = u"Изменение не записано в журнал: %1"_s.arg(QString::fromUtf8(sqlite3_errstr(code)));
        return std::nullopt;
    }
    Changeset changeset;
    changeset.m_bytes.reset(bytes);
    changeset.m_size = static_cast<std::size_t>(size);
    return changeset;
}

} // namespace tarmelon
