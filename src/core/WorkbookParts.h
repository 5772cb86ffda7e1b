// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Workbook.h"

#include <string>
#include <string_view>

// What the readers of XLSX and ODS share: an XML part of the archive parsed as
// it is unpacked, and the text conventions of both formats.
namespace tarmelon::workbook {

class XmlHandler;
class ZipParts;

// Parses the part through the handler; Problem::None once the whole part was
// read and found well-formed. A missing part is a damaged workbook.
Problem parseXmlPart(ZipParts &parts, std::string_view name, XmlHandler &handler);

// Parses a decimal number as spreadsheets write it ("2.5", "8.9E10"); false
// for anything else.
bool parseDouble(std::string_view text, double &value);

} // namespace tarmelon::workbook
