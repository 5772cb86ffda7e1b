// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Workbook.h"

#include <string>
#include <string_view>

namespace tarmelon::workbook {

class ZipParts;

// The sheets of an Office Open XML workbook (Excel's .xlsx, LibreOffice's
// «Excel 2007–365», openpyxl's and libxlsxwriter's): shared and inline
// strings, numbers by their number format, cached formula results, merged
// ranges. A zip archive of another Office document is NotAWorkbook.
SheetsRead readXlsx(ZipParts &parts);

// The text of a string as Office Open XML keeps it: "_xHHHH_" stands for the
// UTF-16 code unit HHHH (so "_x005F_" for "_"). Decoded in place from start on.
void decodeXlsxEscapes(std::string &text, std::size_t start = 0);

// The column (from 0) of a cell reference such as "B3" or "AA10", and its row
// (from 0); false for anything else.
bool parseCellReference(std::string_view reference, std::int64_t &row, std::int64_t &column);

} // namespace tarmelon::workbook
