// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/core/Catalogue.h"

#include "core/Statement.h"
#include "core/StatementTexts.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

WorkingFolder::WorkingFolder()
    : m_previous(QDir::currentPath())
{
    // Relative file names used by the program under test now resolve inside the temporary folder,
    // until the destructor switches back.
    QDir::setCurrent(m_dir.path());
    // The search window reads the nationality list from the working folder at
    // start-up and reports a missing one; an empty list keeps start-up quiet.
    // Tests of the list write their own or remove this one.
    QFile list(m_dir.filePath(u"diaspor.txt"_s));
    // Opening for writing creates the file empty, and the QFile closes it when it goes out of
    // scope.
    if (!list.open(QIODevice::WriteOnly))
        qFatal("cannot write the nationality list of the working folder");
}

WorkingFolder::~WorkingFolder()
{
    // The destructor body runs before m_dir is destroyed, so the process leaves the temporary
    // folder before that folder is removed.
    QDir::setCurrent(m_previous);
}

CatalogueFile::CatalogueFile(const QString &path)
{
    // A catalogue that cannot be opened ends the whole test run, not just the one test.
    if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK)
        qFatal("cannot open the test catalogue %s", qPrintable(path));
}

CatalogueFile::~CatalogueFile()
{
    sqlite3_close(m_db);
}

void CatalogueFile::exec(const QByteArray &statements)
{
    char *message = nullptr;
    // sqlite3_exec runs the statements in order and stops at the first error; SQLite allocates the
    // message, which must be freed with sqlite3_free. qFail only records the failure, so the
    // calling test goes on running.
    if (sqlite3_exec(m_db, statements.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QByteArray text = message ? QByteArray(message) : QByteArray("no text");
        sqlite3_free(message);
        QTest::qFail(("fixture statement failed: " + text).constData(), __FILE__, __LINE__);
    }
}

void CatalogueFile::createOrgTable()
{
    exec(tarmelon::statements::createOrgTable());
}

qint64 CatalogueFile::insert(const OrgRecord &record)
{
    // SQLite treats a parameter that is never bound as NULL, so a field left empty in the record
    // is stored as NULL. For example, {name = "A"} binds only ?1.
    tarmelon::Statement insert(m_db, "insert into org(name,type,director,city,address,etn) values(?,?,?,?,?,?)");
    const std::optional<QString> *values[] = {&record.name, &record.type,    &record.director,
                                              &record.city, &record.address, &record.etn};
    for (int i = 0; i < 6; ++i) {
        if (values[i]->has_value()) {
            const QByteArray utf8 = values[i]->value().toUtf8();
            // SQLite numbers parameters from 1, so the field at index i binds to i + 1.
            insert.bindText(i + 1, tarmelon::bytesOf(utf8));
        }
    }
    if (insert.step() != SQLITE_DONE)
        QTest::qFail("fixture insert failed", __FILE__, __LINE__);
    // Gives the rowid of the last row inserted on this connection, which is the new row when the
    // step succeeded.
    return sqlite3_last_insert_rowid(m_db);
}

std::vector<QStringList> CatalogueFile::rows(const QByteArray &query)
{
    std::vector<QStringList> result;
    tarmelon::Statement statement(m_db, tarmelon::bytesOf(query));
    // A query that cannot be prepared fails the test and returns no rows.
    if (statement.prepareCode() != SQLITE_OK) {
        QTest::qFail("fixture query failed", __FILE__, __LINE__);
        return result;
    }
    while (statement.step() == SQLITE_ROW) {
        QStringList row;
        for (int column = 0; column < statement.columnCount(); ++column) {
            // As a row callback sees the value: up to a NUL inside it.
            const std::string_view text = statement.columnText(column);
            row.append(text.data() != nullptr ? QString::fromUtf8(text.data()) : u"<NULL>"_s);
        }
        result.push_back(row);
    }
    return result;
}
