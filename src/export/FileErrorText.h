// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarmelon {

// The reason a file could not be written, from the system's error number, as a
// sentence for a person: the usual causes in plain words, any other in the
// system's own.
QString fileErrorText(int errorNumber);

} // namespace tarmelon
