#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes src/core/XmlNameCharacters.cpp: the letters beyond ASCII that may
start an XML name, and those that may stand in one, as ranges of code points,
asked of expat (Python's pyexpat, the same library), so that our scanner takes
as a name exactly what expat takes. expat follows the character classes of
XML 1.0's fourth edition, and no letter beyond the Basic Multilingual Plane.
   tools/xml-name-characters.py > src/core/XmlNameCharacters.cpp"""
import pyexpat


def parses(document):
    parser = pyexpat.ParserCreate('UTF-8')
    try:
        parser.Parse(document.encode('utf-8'), True)
        return True
    except pyexpat.ExpatError:
        return False


def ranges(takes):
    found = []
    for code in list(range(0x80, 0xD800)) + list(range(0xE000, 0x10000)):
        if not takes(code):
            continue
        if found and found[-1][1] == code - 1:
            found[-1][1] = code
        else:
            found.append([code, code])
    return found


def table(name, found):
    lines = ['constexpr CodeRange %s[] = {' % name]
    for at in range(0, len(found), 6):
        lines.append('    ' + ' '.join('{0x%04X, 0x%04X},' % tuple(pair) for pair in found[at:at + 6]))
    lines.append('};')
    return '\n'.join(lines)


starts = ranges(lambda code: parses('<%s/>' % chr(code)))
inside = ranges(lambda code: parses('<a%s/>' % chr(code)))
print('''// SPDX-License-Identifier: GPL-3.0-or-later
// Written by tools/xml-name-characters.py (expat %s); do not edit.
#include "core/XmlCharacters.h"

#include <algorithm>
#include <iterator>

namespace tarmelon::workbook {

namespace {

struct CodeRange
{
    char32_t first, last;
};

%s

%s

bool inRanges(const CodeRange *begin, const CodeRange *end, char32_t code)
{
    const CodeRange *range
        = std::upper_bound(begin, end, code, [](char32_t c, const CodeRange &r) { return c < r.first; });
    return range != begin && code <= std::prev(range)->last;
}

} // namespace

bool isXmlNameStartBeyondAscii(char32_t code)
{
    return inRanges(std::begin(nameStarts), std::end(nameStarts), code);
}

bool isXmlNameCharacterBeyondAscii(char32_t code)
{
    return inRanges(std::begin(nameCharacters), std::end(nameCharacters), code);
}

} // namespace tarmelon::workbook''' % (pyexpat.EXPAT_VERSION.replace('expat_', ''), table('nameStarts', starts),
                                        table('nameCharacters', inside)))
