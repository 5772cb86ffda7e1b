// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WorkbookParts.h"

#include "core/XmlEvents.h"
#include "core/ZipParts.h"

#include <charconv>

namespace tarmelon::workbook {

Problem parseXmlPart(ZipParts &parts, std::string_view name, XmlHandler &handler)
{
    XmlEvents parser(handler);
    // The part is unpacked straight into the parser: the archive reader asks room() where the next
    // bytes go and reports through filled() how many it wrote.
    const ZipParts::Result read = parts.read(
        name, {[&parser] { return parser.room(); }, [&parser](std::size_t count) { return parser.filled(count); }});
    switch (read) {
    case ZipParts::Result::Read:
        return parser.finish() ? Problem::None : Problem::Damaged;
    case ZipParts::Result::Encrypted:
        return Problem::PasswordProtected;
    case ZipParts::Result::TooLarge:
        return Problem::TooLarge;
    case ZipParts::Result::Missing:
    case ZipParts::Result::Damaged:
    // Whatever else stopped the read, a missing part included, counts as a damaged workbook.
    case ZipParts::Result::Stopped:
        break;
    }
    return Problem::Damaged;
}

bool parseDouble(std::string_view text, double &value)
{
    // from_chars takes neither a leading "+" nor spaces, so both are trimmed first. The end check
    // then rejects any text left over: " +2.5 " gives 2.5, but "2.5 kg" gives false.
    while (!text.empty() && (text.front() == ' ' || text.front() == '+'))
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace tarmelon::workbook
