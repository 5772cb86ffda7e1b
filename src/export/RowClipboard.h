// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QMimeData;

namespace tarmelon {

// One row of the list as the clipboard holds it, in two forms, so that a text
// editor, a spreadsheet or a mail program each takes the one it reads: plain
// text, the cells one after another between tabs (a tab or line break inside a
// cell becomes a space there, or a spreadsheet would take it for another cell
// or row), and HTML, a table of one row under the headings, every cell whole.
// A spreadsheet runs what is pasted as it runs a CSV file, so the cells it
// would take for formulas are guarded by the rule of CSV (core/Csv.h): in the
// plain text by a leading quote, in HTML by marking the cell as text, which
// keeps it whole. An HTML reader drops white space at the start of a cell, so
// there the rule judges the cell without it.
QMimeData *rowAsClipboardData(const QStringList &headings, const QStringList &cells);

} // namespace tarmelon
