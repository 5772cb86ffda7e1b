// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarmelon {

class Database;

// What a file is, told before it is opened as a catalogue: opening runs the
// table statement, which would make org in any SQLite file, and a program's
// own data has no place for it.
enum class CatalogueFileKind {
    Missing,
    NotAFile,      // a folder, or something else that holds no bytes to read
    Unreadable,    // there, but the system or the engine will not let it be read
    NotSqlite,     // bytes of another kind, or a damaged catalogue
    ForeignSqlite, // an SQLite file with tables of its own and no org: refused
    Empty,         // no bytes at all: the engine takes it as an empty database
    EmptySqlite,   // an SQLite file that holds nothing yet
    Catalogue,     // an SQLite file with an org table
};

struct CatalogueFileCheck
{
    CatalogueFileKind kind = CatalogueFileKind::Missing;
    // Why the file is not opened, naming it, ready to show; empty for a file
    // that may be opened.
    QString problemText;

    // Empty files may become catalogues: opening one makes org in it.
    bool mayOpen() const
    {
        return kind == CatalogueFileKind::Empty || kind == CatalogueFileKind::EmptySqlite
               || kind == CatalogueFileKind::Catalogue;
    }
};

// Reads the file and nothing more: nothing is made, written or left behind.
CatalogueFileCheck checkCatalogueFile(const QString &path);

// Why nothing can be written to the open catalogue, ready to show; empty when
// it can be. The engine writes a journal beside the file, so the folder must
// take new files as well.
QString catalogueWriteProblem(const Database &db);

} // namespace tarmelon
