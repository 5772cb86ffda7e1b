// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ImportValues.h"

#include <QChar>
#include <QList>
#include <QString>

namespace tarmelon::importvalues {

namespace {

// The two bytes of the no-break space in UTF-8; they are matched as a pair, so a lone 0xA0 byte
// inside another character is not taken for space.
constexpr std::string_view noBreakSpace = "\xC2\xA0";

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// How many bytes of space the value starts with (of one kind, then again).
std::size_t leadingSpace(std::string_view value)
{
    // Steps over ASCII space one byte at a time and the no-break space two bytes at a time, in any
    // mix: for "\t\xC2\xA0 x" it returns 4 and stops at the x.
    std::size_t length = 0;
    while (length < value.size()) {
        if (isAsciiSpace(value[length]))
            ++length;
        else if (value.substr(length).starts_with(noBreakSpace))
            length += noBreakSpace.size();
        else
            break;
    }
    return length;
}

std::size_t trailingSpace(std::string_view value)
{
    std::size_t length = 0;
    while (length < value.size()) {
        // The value with the space counted so far cut off its end; since length is below the size
        // it is never empty, so back() has a byte to read. For "x \xC2\xA0" the count goes 2, then
        // 3, then stops at the x.
        const std::string_view before = value.substr(0, value.size() - length);
        if (isAsciiSpace(before.back()))
            ++length;
        else if (before.ends_with(noBreakSpace))
            length += noBreakSpace.size();
        else
            break;
    }
    return length;
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whether the bytes start with a letter.
bool startsWithLetter(std::string_view text)
{
    if (text.empty())
        return false;
    // Takes the lead byte and at most three continuation bytes, the longest a UTF-8 character
    // runs. Decoding them to one code point lets a letter outside ASCII (Ө, Armenian, Georgian)
    // count.
    std::size_t length = 1;
    while (length < text.size() && length < 4 && isContinuationByte(text[length]))
        ++length;
    const QString first = QString::fromUtf8(text.data(), static_cast<qsizetype>(length));
    return !first.isEmpty() && QChar::isLetter(first.toUcs4().value(0));
}

} // namespace

std::string_view trimmedEdges(std::string_view value)
{
    // The end is measured on what is left once the start is gone: an all-space value then has
    // nothing left to trim, rather than being cut twice over.
    value.remove_prefix(leadingSpace(value));
    value.remove_suffix(trailingSpace(value));
    return value;
}

bool hasEdgeSpaces(std::string_view value)
{
    return leadingSpace(value) > 0 || trailingSpace(value) > 0;
}

bool hasLostLetter(std::string_view value)
{
    for (std::size_t mark = value.find('?'); mark != std::string_view::npos; mark = value.find('?', mark + 1)) {
        const std::string_view after = value.substr(mark + 1);
        if (after.starts_with('?') || startsWithLetter(after))
            return true;
    }
    return false;
}

} // namespace tarmelon::importvalues
