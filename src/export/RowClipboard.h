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
QMimeData *rowAsClipboardData(const QStringList &headings, const QStringList &cells);

} // namespace tarmelon
