// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RecordId.h"

#include <charconv>
#include <cstring>

namespace tarmelon {

std::optional<RecordId> parseRecordId(const char *text)
{
    if (text == nullptr)
        return std::nullopt;
    const char *end = text + std::strlen(text);
    RecordId id = 0;
    // Neither blanks nor a plus sign are skipped, so " 5" and "+5" fail, while "-5" parses.
    const auto [stop, error] = std::from_chars(text, end, id, 10);
    // Overflow, trailing text such as "12a", or no digit at all ("") each give no id.
    if (error != std::errc() || stop != end || stop == text)
        return std::nullopt;
    return id;
}

} // namespace tarmelon
