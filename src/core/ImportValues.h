// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// What the import notices in a value before it stores it; every value is UTF-8.
namespace tarmelon::importvalues {

// The value without the spaces at its start and end: blanks, tabs, line
// breaks and the no-break space. «Санкт-Петербург » and «Санкт-Петербург»
// look alike in a list, yet make two cities of the tree.
std::string_view trimmedEdges(std::string_view value);
bool hasEdgeSpaces(std::string_view value);

// Whether a question mark has a letter or another question mark right after
// it: where a spreadsheet saving in Windows-1251 met a letter that code page
// lacks («Өмет», Armenian, Georgian), it wrote «?» in its place («?мет»,
// «???»). A question at the end of a word («Что? Где?») is left alone.
bool hasLostLetter(std::string_view value);

} // namespace tarmelon::importvalues
