// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Workbook.h"

namespace tarmelon::workbook {

class ZipParts;

// Whether the archive is an OpenDocument spreadsheet (LibreOffice's .ods, or
// its template), by the media type it names.
bool isOds(ZipParts &parts);

// The sheets of an OpenDocument spreadsheet: paragraphs, spaces, tabs and line
// breaks of text cells, numbers, percentages and currencies by their data
// style, dates, times, truth values, cached formula results; rows and cells
// repeated as the file says; covered cells (merged away) empty. An encrypted
// one is PasswordProtected.
SheetsRead readOds(ZipParts &parts);

} // namespace tarmelon::workbook
