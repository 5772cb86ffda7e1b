// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <vector>

struct sqlite3;

// A fresh, empty working folder for one test; the folder the test ran in comes
// back when it ends.
class WorkingFolder
{
public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// A record as a fixture writes it; a missing value is stored as NULL.
struct OrgRecord
{
    std::optional<QString> name, type = {}, director = {}, city = {}, address = {}, etn = {};
};

// A direct connection to a test's catalogue file, beside the program's own.
class CatalogueFile
{
public:
    explicit CatalogueFile(const QString &path);
    ~CatalogueFile();
    CatalogueFile(const CatalogueFile &) = delete;
    CatalogueFile &operator=(const CatalogueFile &) = delete;

    // Runs statements and fails the test on an error.
    void exec(const QByteArray &statements);
    // The org table as the program creates it.
    void createOrgTable();
    qint64 insert(const OrgRecord &record);
    // Every row of a query, each column as text ("<NULL>" for NULL).
    std::vector<QStringList> rows(const QByteArray &query);

private:
    sqlite3 *m_db = nullptr;
};
