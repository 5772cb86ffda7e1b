// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarmelon {

// Reads a workbook just packed back as a reader would, to find what no write
// said: libxlsxwriter writes each part to a file of its own before packing it
// and looks at none of those writes, so a disk that fills up meanwhile leaves
// a part cut short inside a package that is itself sound. The workbook is
// whole when every part of the package is there with its checksum holding,
// every XML part ends with the end of its first element, and the sheet's
// sheetRows rows each begin and end.
bool isWholeWorkbook(const QString &path, qint64 sheetRows);

} // namespace tarmelon
