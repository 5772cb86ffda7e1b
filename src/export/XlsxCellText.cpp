// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/XlsxCellText.h"

#include "core/DbText.h"

#include <QByteArrayView>

#include <string_view>

using namespace std::string_view_literals;

namespace tarmelon {

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// True when seven bytes from at spell "_x", four hex digits and "_", as in "_x0041_". A shorter
// remainder never matches.
bool looksLikeEscape(std::string_view text, std::size_t at)
{
    return text.size() - at >= 7 && text[at] == '_' && text[at + 1] == 'x' && isHexDigit(text[at + 2])
           && isHexDigit(text[at + 3]) && isHexDigit(text[at + 4]) && isHexDigit(text[at + 5]) && text[at + 6] == '_';
}

// Gives the sequence length from the lead byte. This holds only for well-formed text, where a
// continuation byte is never met as a lead.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    return lead < 0xF0 ? 3 : 4;
}

// What a character of well-formed text becomes when it cannot be written as itself.
std::string_view escapeFor(std::string_view text, std::size_t at, std::size_t length)
{
    // Only the look-alike's leading "_" is replaced, so "_x0041_" becomes "_x005F_x0041_" and
    // reads back as itself.
    if (length == 1)
        return looksLikeEscape(text, at) ? "_x005F_"sv : std::string_view();
    // U+FFFE and U+FFFF are encoded as EF BF BE and EF BF BF.
    if (length == 3 && text.compare(at, 2, "\xEF\xBF") == 0) {
        if (text[at + 2] == '\xBE')
            return "_xFFFE_"sv;
        if (text[at + 2] == '\xBF')
            return "_xFFFF_"sv;
    }
    return {};
}

XlsxCellFit setWellFormedCellText(std::string &cell, std::string_view value)
{
    cell.clear();
    qsizetype utf16Units = 0;      // what Excel counts
    qsizetype charactersGiven = 0; // what libxlsxwriter counts
    qsizetype charactersShown = 0;
    std::size_t copiedUpTo = 0;
    std::size_t at = 0;
    while (at < value.size()) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(value[at]));
        const std::string_view escape = escapeFor(value, at, length);
        // A four-byte sequence is a character above U+FFFF, which takes two UTF-16 units.
        const qsizetype units = length == 4 ? 2 : 1;
        const qsizetype given = escape.empty() ? 1 : static_cast<qsizetype>(escape.size());
        // Both counts must fit. For example, with 32766 units used, a four-byte character needs
        // two more units, so the loop stops before it.
        if (utf16Units + units > ExcelCellCharacterLimit || charactersGiven + given > ExcelCellCharacterLimit)
            break;
        utf16Units += units;
        charactersGiven += given;
        ++charactersShown;
        if (!escape.empty()) {
            // Unescaped runs are copied in one piece, only when an escape interrupts them or at
            // the end.
            cell.append(value.substr(copiedUpTo, at - copiedUpTo));
            cell.append(escape);
            copiedUpTo = at + length;
        }
        at += length;
    }
    cell.append(value.substr(copiedUpTo, at - copiedUpTo));
    return {charactersShown, at < value.size()};
}

} // namespace

XlsxCellFit setXlsxCellText(std::string &cell, std::string_view value)
{
    const QByteArrayView bytes(value.data(), static_cast<qsizetype>(value.size()));
    if (bytes.isValidUtf8())
        return setWellFormedCellText(cell, value);
    // Malformed input is decoded and re-encoded, so the loop only ever sees well-formed UTF-8, and
    // charactersShown counts the repaired text.
    const QByteArray repaired = textOfUtf8(value.data(), value.size()).toUtf8();
    return setWellFormedCellText(cell,
                                 std::string_view(repaired.constData(), static_cast<std::size_t>(repaired.size())));
}

} // namespace tarmelon
