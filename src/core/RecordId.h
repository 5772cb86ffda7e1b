// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

namespace tarmelon {

// Record ids are the engine's 64-bit row keys; cutting them to 32 bits would make
// a delete or an update hit another record.
using RecordId = qint64;

// The decimal text the engine writes for an integer key. Anything else (NULL,
// empty, a fraction, a number out of range, trailing text) is no id at all.
std::optional<RecordId> parseRecordId(const char *text);

} // namespace tarmelon
