// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Progress.h"
#include "core/ShownList.h"
#include "export/ExportResult.h"

#include <QString>

namespace tarmelon {

// The list as a CSV table that Russian Excel and LibreOffice open without a
// question: UTF-8 with the byte-order mark, «;» between the fields, CR LF,
// quoted by RFC 4180, the spreadsheet guard before what a spreadsheet would
// take for a formula (core/Csv.h); the headings first. The import reads it
// back exactly. The file takes the place of one already there only once it is
// whole; a failure or a stop leaves that one as it was and no file behind.
// Progress is asked every thousand rows or so.
ExportResult writeListAsCsv(const ShownList &list, const QString &path, const Progress &progress = {});

} // namespace tarmelon
