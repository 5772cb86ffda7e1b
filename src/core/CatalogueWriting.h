// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Progress.h"

#include <QString>

namespace tarmelon {

class Database;

// Catalogue files the program makes for a person: a new, empty catalogue and
// a copy to hand out. Each is written whole into the file at the path given,
// which is the caller's temporary name beside the file it is to become (the
// export library's ReplacingFile: empty, made in the target's folder, and
// renamed into place only once it is whole). On failure the file may hold
// anything, and the caller removes it.
struct CatalogueWriting
{
    bool ok = false;
    bool cancelled = false; // Progress said to stop
    QString errorText;      // why not, ready to show
};

// A catalogue with no organisations: the org table as the program makes it,
// and the reference lists (cities, types, nationalities) with the rows and ids
// of the delivered catalogue, which are shared knowledge. The file must be
// missing or empty: nothing is written over a file that holds anything.
CatalogueWriting writeNewCatalogue(const QString &deliveredCatalogue, const QString &path);

// A whole copy of the open catalogue, even while another program writes to
// it, without its change history: its table goes, and so do the pages that
// held it or anything deleted before, so that nothing taken back leaves with
// the file. The copy's integrity is checked before it is called whole.
// Progress is asked after each part with the pages copied and all of them.
// The source must not be inside a transaction of its own.
CatalogueWriting writeCatalogueCopy(Database &source, const QString &path, const Progress &progress = {});

} // namespace tarmelon
