// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The characters XML allows, and those of its names, as expat takes them, for
// the scanner of workbooks' XML (core/XmlScanner.h).
namespace tarmelon::workbook {

// Whether a character beyond ASCII may start a name, or stand in one
// (core/XmlNameCharacters.cpp, asked of expat).
bool isXmlNameStartBeyondAscii(char32_t code);
bool isXmlNameCharacterBeyondAscii(char32_t code);

constexpr bool isXmlNameStartAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

constexpr bool isXmlNameCharacterAscii(unsigned char c)
{
    return isXmlNameStartAscii(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

constexpr bool isXmlSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The control characters XML forbids anywhere, even as a reference.
constexpr bool isForbiddenControl(char32_t code)
{
    return code < 0x20 && code != '\t' && code != '\n' && code != '\r';
}

// A character a reference may name: no forbidden control, no surrogate, not
// U+FFFE or U+FFFF, nothing above U+10FFFF.
constexpr bool isXmlCharacter(char32_t code)
{
    return !isForbiddenControl(code)
           && (code < 0xD800 || (code > 0xDFFF && code < 0xFFFE) || (code > 0xFFFF && code <= 0x10FFFF));
}

// One character beyond ASCII at the start of bytes: its length, with its code
// point; 0 when it is malformed UTF-8 (an overlong form, a surrogate, beyond
// U+10FFFF) or a character XML forbids (U+FFFE, U+FFFF); cutShort when the
// bytes end inside it.
inline constexpr int cutShort = -1;
inline int utf8CharacterBeyondAscii(const unsigned char *bytes, std::size_t available, char32_t &code)
{
    const unsigned char lead = bytes[0];
    int length = 0;
    unsigned char low = 0x80; // the second byte's range
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    for (int at = 1; at < length; ++at) {
        if (static_cast<std::size_t>(at) >= available)
            return cutShort;
        const unsigned char next = bytes[at];
        if (at == 1 ? (next < low || next > high) : (next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    return code == 0xFFFE || code == 0xFFFF ? 0 : length;
}

// The length of a character beyond ASCII at the start of bytes, for a loop
// that only steps over it; 0 when it is malformed, forbidden or cut short.
// Cyrillic and the other two-byte letters, which workbooks are full of, go at
// once.
inline int lengthOfCharacterBeyondAscii(const unsigned char *bytes, std::size_t available)
{
    if (bytes[0] >= 0xC2 && bytes[0] <= 0xDF && available >= 2 && (bytes[1] & 0xC0) == 0x80)
        return 2;
    char32_t code = 0;
    const int length = utf8CharacterBeyondAscii(bytes, available, code);
    return length > 0 ? length : 0;
}

// Whether the bytes are characters XML allows: well-formed UTF-8 without
// forbidden controls, U+FFFE or U+FFFF.
bool areXmlCharacters(const char *begin, const char *end);

// A reference at `at` ("&amp;", "&#1025;", "&#x401;") appended as its
// character; how many bytes it took, 0 when it is no reference XML allows
// without a document type (which declares no other entity here).
std::size_t appendReference(std::string &out, const char *at, const char *end);

} // namespace tarmelon::workbook
