// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tarmelon::workbook {

// Whether what stands between "<?xml" and "?>" makes an XML declaration as
// expat reads one: version, then maybe encoding, then maybe standalone, each
// after white space. The encoding named is not used: the parts are UTF-8.
bool isXmlDeclaration(std::string_view afterTarget);

} // namespace tarmelon::workbook
