// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarmelon {

// The caption of every error box: the program file's name up to its first full
// stop, every letter after the first in lower case.
QString applicationTitle(const QString &programFileName);

// The text of the error report box: a full stop is added when the text is not
// empty and its last character's code lies above that of the full stop.
QString errorReportText(const QString &failureText);

} // namespace tarmelon
