// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarmelon {

// How writing the list out ended. A cancel is no failure: nothing is reported
// to the person, and nothing was left behind.
struct ExportResult
{
    bool ok = false;
    bool cancelled = false;
    QString errorText;
};

} // namespace tarmelon
