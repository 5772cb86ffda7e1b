// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Progress.h"
#include "core/ShownList.h"
#include "export/ExportResult.h"

#include <QDate>
#include <QString>

#include <span>

namespace tarmelon {

// What a saved list is named by besides its rows: the title over its pages
// and the day it was made. A format that shows neither takes no notice.
struct ListNaming
{
    QString title;
    QDate date;
};

// A file format the list is saved in: the extension that names it, the line
// of the save dialog's filter that offers it, and its writer. A new format is
// one more row of listFileFormats() and its writer.
struct ListFileFormat
{
    QString suffix;
    QString filter;
    ExportResult (*write)(const ShownList &list, const ListNaming &naming, const QString &path,
                          const Progress &progress);
};

// Every format in the order the save dialog offers them; the first is the
// one taken when neither the name nor the filter says another.
std::span<const ListFileFormat> listFileFormats();

// The format a file is saved in: the one its name's extension says, else the
// one whose filter was chosen in the dialog, whose extension the name then
// gets, else the first, likewise.
const ListFileFormat &formatToSave(QString &path, const QString &chosenFilter);

} // namespace tarmelon
