// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/XmlDeclaration.h"

#include "core/XmlCharacters.h"

namespace tarmelon::workbook {

namespace {

void dropSpaces(std::string_view &text)
{
    while (!text.empty() && isXmlSpace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// One pseudo-attribute of an XML declaration (version="1.0"), read as expat
// reads it: after white space, a name, "=", and a quoted value of letters,
// digits, ".", "_" and "-".
enum class Pseudo { Read, None, Bad };
// On Read, rest is left just past the closing quote so calls can chain; None means only white
// space was left, and Bad means something stands there that is not a pseudo-attribute.
Pseudo readPseudoAttribute(std::string_view &rest, std::string_view &name, std::string_view &value)
{
    if (rest.empty())
        return Pseudo::None;
    // Each pseudo-attribute needs white space before it, so "version='1.0'" directly after the
    // target is Bad.
    if (!isXmlSpace(static_cast<unsigned char>(rest.front())))
        return Pseudo::Bad;
    dropSpaces(rest);
    if (rest.empty())
        return Pseudo::None;
    std::size_t at = 0;
    while (at < rest.size() && rest[at] != '=' && !isXmlSpace(static_cast<unsigned char>(rest[at]))) {
        // A byte of 0x80 or above makes the name Bad, so only ASCII names are read.
        if (static_cast<unsigned char>(rest[at]) >= 0x80)
            return Pseudo::Bad;
        ++at;
    }
    name = rest.substr(0, at);
    rest.remove_prefix(at);
    dropSpaces(rest);
    if (name.empty() || !rest.starts_with('='))
        return Pseudo::Bad;
    rest.remove_prefix(1);
    dropSpaces(rest);
    if (!rest.starts_with('"') && !rest.starts_with('\''))
        return Pseudo::Bad;
    const char quote = rest.front();
    rest.remove_prefix(1);
    for (at = 0; at < rest.size() && rest[at] != quote; ++at) {
        const char c = rest[at];
        if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_' && c != '-')
            return Pseudo::Bad;
    }
    // No closing quote before the end, as in version="1.0, is Bad.
    if (at == rest.size())
        return Pseudo::Bad;
    value = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    return Pseudo::Read;
}

} // namespace

bool isXmlDeclaration(std::string_view rest)
{
    std::string_view name, value;
    // The version must come first.
    if (readPseudoAttribute(rest, name, value) != Pseudo::Read || name != "version")
        return false;
    Pseudo read = readPseudoAttribute(rest, name, value);
    if (read != Pseudo::Read)
        return read == Pseudo::None;
    if (name == "encoding") {
        // The encoding's value must start with a letter: "UTF-8" passes, "8bit" fails.
        if (value.empty() || !isAsciiLetter(value.front()))
            return false;
        read = readPseudoAttribute(rest, name, value);
        if (read != Pseudo::Read)
            return read == Pseudo::None;
    }
    // Only standalone, with yes or no, may come next; a repeated version, or encoding after
    // standalone, fails here.
    if (name != "standalone" || (value != "yes" && value != "no"))
        return false;
    // After standalone only white space may remain.
    dropSpaces(rest);
    return rest.empty();
}

} // namespace tarmelon::workbook
