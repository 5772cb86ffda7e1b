// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

namespace tarmelon {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isWellFormedUtf8(const char *bytes, std::size_t length);
// How many bytes from the start are well-formed UTF-8: where the first
// character that is not starts, or the length.
std::size_t wellFormedUtf8Length(const char *bytes, std::size_t length);

// Well-formed UTF-8 as exactly its text. QString::fromUtf8 would drop a
// leading byte-order mark, and a value shown without it would be written back
// without it, or be looked up as a value it is not.
QString textOfUtf8(const char *bytes, std::size_t length);

// A value as the engine hands it to a row callback. NULL and malformed UTF-8
// both become empty text: half a value would mislead more than none.
QString textFromDb(const char *value);
// The bytes of a stored value that textFromDb shows: those up to the first
// NUL, where the engine's C text ends, or none when they are not well-formed.
std::string_view shownUtf8(std::string_view stored);

} // namespace tarmelon
