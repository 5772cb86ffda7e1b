// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CatalogueFileCheck.h"

#include "core/Database.h"
#include "core/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string_view>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// Every SQLite file of format 3 begins so, the NUL included.
constexpr std::string_view sqliteHeader{"SQLite format 3\0", 16};

// A file that another program is writing this moment is locked only for as
// long as its commit takes.
constexpr std::chrono::milliseconds lockWait{2000};

QString shown(const QString &path)
{
    // Paths are shown with the platform's separators, backslashes on Windows.
    return QDir::toNativeSeparators(path);
}

CatalogueFileCheck refused(CatalogueFileKind kind, const QString &text)
{
    return {kind, text};
}

CatalogueFileCheck unreadable(const QString &path, const QString &reason)
{
    return refused(CatalogueFileKind::Unreadable, u"Файл «%1» не удаётся прочитать: %2."_s.arg(shown(path), reason));
}

CatalogueFileCheck notSqlite(const QString &path)
{
    return refused(CatalogueFileKind::NotSqlite,
                   u"Файл «%1» — не каталог: это не база данных SQLite, или она повреждена."_s.arg(shown(path)));
}

// What the engine finds in a file that begins as an SQLite file.
CatalogueFileCheck checkSchema(const QString &path)
{
    Database db;
    // The file is opened read-only; a failure to open is reported as unreadable with the engine's
    // text, not as a foreign file.
    if (const Database::Result opened = db.open(path, Database::OpenMode::ReadOnly); !opened.ok())
        return unreadable(path, opened.errorText);
    // Lets the schema query below wait up to lockWait for another program's commit rather than
    // fail at once on the lock.
    db.setBusyTimeout(lockWait);
    // Names are the engine's without regard to case: "ORG" would stop the
    // table statement as surely as "org".
    Statement schema(db, "select count(*), count(case when type='table' and name='org' collate nocase then 1 end) "
                         "from sqlite_schema;");
    // A failed prepare takes the place of the step's code, so an engine error at either stage
    // meets the same tests below.
    const int stepped = schema.prepareCode() != SQLITE_OK ? schema.prepareCode() : schema.step();
    // The header matched, but the engine finds no usable database behind it: this is reported as
    // not a catalogue, not as unreadable.
    if (stepped == SQLITE_NOTADB || stepped == SQLITE_CORRUPT)
        return notSqlite(path);
    if (stepped != SQLITE_ROW)
        return unreadable(path, db.errorText());
    // The second count is the tables named org in any letter case; one is enough, whatever else
    // the file holds.
    if (schema.columnInt64(1) > 0)
        return {CatalogueFileKind::Catalogue, {}};
    // There are no schema entries at all, no table, index or view, so org may be made in the file.
    if (schema.columnInt64(0) == 0)
        return {CatalogueFileKind::EmptySqlite, {}};
    return refused(CatalogueFileKind::ForeignSqlite,
                   u"Файл «%1» — база данных другой программы: в ней нет таблицы организаций. Он не открыт, "
                   u"чтобы не менять чужие данные."_s.arg(shown(path)));
}

} // namespace

CatalogueFileCheck checkCatalogueFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return refused(CatalogueFileKind::Missing, u"Файл «%1» не найден."_s.arg(shown(path)));
    if (info.isDir())
        return refused(CatalogueFileKind::NotAFile, u"«%1» — папка, а не файл каталога."_s.arg(shown(path)));
    if (!info.isFile())
        return refused(CatalogueFileKind::NotAFile, u"«%1» — не обычный файл."_s.arg(shown(path)));
    // access() lets a missing read right get its own text; errno is read straight after the
    // failing call, before anything can change it.
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0)
        return unreadable(path, errno == EACCES ? u"нет права на чтение"_s : qt_error_string(errno));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(path, file.errorString());
    // At most sixteen bytes are read; a shorter file gives fewer, which can never equal the
    // header.
    const QByteArray start = file.read(static_cast<qint64>(sqliteHeader.size()));
    // Nothing was read, the file is at its end and there was no error: the file has zero bytes.
    if (start.isEmpty() && file.atEnd() && file.error() == QFileDevice::NoError)
        return {CatalogueFileKind::Empty, {}};
    if (std::string_view(start.constData(), static_cast<std::size_t>(start.size())) != sqliteHeader)
        return notSqlite(path);
    return checkSchema(path);
}

QString catalogueWriteProblem(const Database &db)
{
    if (db.isReadOnly())
        return u"Каталог открыт только для чтения: файл защищён от записи."_s;
    // The folder holding the catalogue, as an absolute path in the system's encoding.
    const QByteArray folder = QFile::encodeName(QFileInfo(db.fileName()).absolutePath());
    // Creating the journal needs both write and search rights on the folder.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return u"Каталог открыт только для чтения: в его папке нельзя создавать файлы, а без них запись невозможна."_s;
    return {};
}

} // namespace tarmelon
