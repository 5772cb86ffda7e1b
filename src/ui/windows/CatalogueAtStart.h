// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Database.h"

#include <QString>

// Which catalogue the start opens: the file named on the command line, else
// the one opened last, else database.db in the current folder, made when it is
// missing. A named or remembered file is looked at first and opened only when
// it is a catalogue or empty; otherwise the start falls back to database.db.
struct CatalogueAtStart
{
    QString path;
    tarmelon::Database::OpenMode mode = tarmelon::Database::OpenMode::CreateIfMissing;
    bool remember = false; // a file asked for: the next start opens it again
    QString fallbackNote;  // why database.db was opened in place of the file asked for
};

// Said by the entry routine before the windows are made; the path is taken
// from the caller's folder. Used by the next catalogueAtStart() alone.
void requestCatalogueAtStart(const QString &path);

// Decides, and shows the box of a file refused (a gone remembered file gets
// only the note).
CatalogueAtStart catalogueAtStart();
