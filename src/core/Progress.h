// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <functional>

namespace tarmelon {

// Long work (an import, a saved list) tells now and then how far it got, and
// learns whether to go on: false stops it, and the work then leaves nothing
// behind that it made. An empty function is never asked.
using Progress = std::function<bool(qint64 done, qint64 total)>;

} // namespace tarmelon
