// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/XmlCharacters.h"

#include <cstring>
#include <utility>

namespace tarmelon::workbook {

namespace {

// Encodes one code point as UTF-8 in one to four bytes. Example: U+0401 is below 0x800, so it
// gives 0xC0|0x10 = 0xD0, then 0x80|0x01 = 0x81.
void appendUtf8(std::string &out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::size_t appendReference(std::string &out, const char *at, const char *end)
{
    // at is expected to point at the '&'. The body is what lies between it and the first
    // semicolon, and no semicolon before end means no reference.
    const char *semicolon = static_cast<const char *>(std::memchr(at, ';', static_cast<std::size_t>(end - at)));
    if (!semicolon)
        return 0;
    const std::string_view body(at + 1, static_cast<std::size_t>(semicolon - at - 1));
    // The length counts the '&' and the ';' too, so "&amp;" takes 5 bytes.
    const std::size_t length = body.size() + 2;
    if (!body.starts_with('#')) {
        static constexpr std::pair<std::string_view, char> predefined[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto &[entity, character] : predefined) {
            if (body == entity) {
                out += character;
                return length;
            }
        }
        return 0;
    }
    // Only a lowercase x marks hex, so "&#x401;" parses and "&#X401;" fails at the X.
    const bool hex = body.size() > 1 && body[1] == 'x';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty())
        return 0;
    char32_t code = 0;
    for (const char c : digits) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return 0;
        code = code * (hex ? 16 : 10) + digit;
        // Checked after each digit, so a long run of digits stops before char32_t can overflow.
        if (code > 0x10FFFF)
            return 0;
    }
    // Rejects references to forbidden controls, surrogates, U+FFFE and U+FFFF; "&#1;", for
    // example, returns 0.
    if (!isXmlCharacter(code))
        return 0;
    appendUtf8(out, code);
    return length;
}

bool areXmlCharacters(const char *begin, const char *end)
{
    // ASCII is checked one byte at a time, and other characters are stepped over by their UTF-8
    // length. A malformed, forbidden or cut-short character gives false, and an empty range gives
    // true.
    for (const char *at = begin; at < end;) {
        const auto c = static_cast<unsigned char>(*at);
        if (c < 0x80) {
            if (isForbiddenControl(c))
                return false;
            ++at;
            continue;
        }
        const int length = lengthOfCharacterBeyondAscii(reinterpret_cast<const unsigned char *>(at),
                                                        static_cast<std::size_t>(end - at));
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

} // namespace tarmelon::workbook
