// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tarmelon {

// Text files that people edit by hand and the program only reads: the
// nationality list, a spreadsheet saved as CSV. Russian Windows programs save
// them in Windows-1251, today's editors in UTF-8; the bytes alone tell which.
//
// A file that starts with the byte-order mark, or that is well-formed UTF-8
// and not plain ASCII (which reads the same either way), is UTF-8. Windows-1251
// Cyrillic is practically never well-formed UTF-8, so such a file keeps its
// reading.
bool readsAsUtf8(const QByteArray &bytes);

// The whole text, decoded by that rule; a leading byte-order mark is dropped.
// Nothing is held back: a sequence cut off at the very end decodes to U+FFFD.
QString decodeTextFile(const QByteArray &bytes);

} // namespace tarmelon
