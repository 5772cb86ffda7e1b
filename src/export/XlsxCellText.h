// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <string>
#include <string_view>

namespace tarmelon {

// Excel holds at most this many characters in a cell (counted in UTF-16 code
// units, as Excel keeps its text) and refuses a workbook with more.
inline constexpr qsizetype ExcelCellCharacterLimit = 32767;

// Sets cell to the UTF-8 text that a workbook cell must hold for Excel,
// LibreOffice and other readers to show value as it is. Cells keep text in
// XML with one escape of their own, "_xHHHH_" for the character of code HHHH,
// which libxlsxwriter uses for control characters but leaves alone in a value
// that merely looks like one; so such a look-alike gets its "_" escaped, and
// the two characters XML refuses however written (U+FFFE, U+FFFF) their escape.
// Malformed UTF-8 becomes U+FFFD, as XML takes nothing else. A value longer
// than Excel's limit is cut at the last whole character that fits, escapes
// counted as what libxlsxwriter counts, one character each of what it is
// handed.
struct XlsxCellFit
{
    qsizetype charactersShown = 0;
    bool cut = false; // the value was longer than the cell takes
};
XlsxCellFit setXlsxCellText(std::string &cell, std::string_view value);

} // namespace tarmelon
