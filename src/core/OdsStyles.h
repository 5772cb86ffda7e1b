// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CellDisplay.h"
#include "core/Workbook.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The styles of an OpenDocument spreadsheet as far as they change what a cell
// shows: data styles (how numbers, percentages, dates and times show), the
// cell styles that name them, and which sheets are hidden.
namespace tarmelon::workbook {

class XmlAttributes;
class ZipParts;
struct XmlName;

inline constexpr std::string_view odfOfficeSpace = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
inline constexpr std::string_view odfTableSpace = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
inline constexpr std::string_view odfTextSpace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
inline constexpr std::string_view odfStyleSpace = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
inline constexpr std::string_view odfNumberSpace = "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0";

struct OdsStyles
{
    struct CellStyle
    {
        std::string parent;
        std::string dataStyle;
    };
    std::map<std::string, NumberFormat, std::less<>> dataStyles;
    std::map<std::string, CellStyle, std::less<>> cellStyles;
    std::map<std::string, bool, std::less<>> hiddenTables;

    // The format a cell style shows numbers in, through its parents; none
    // when no style on the way names a data style.
    std::optional<NumberFormat> formatOf(std::string_view cellStyle) const;
};

// Reads the style elements wherever they stand (office:styles of styles.xml,
// office:automatic-styles of content.xml), told every element of the part.
class OdsStylesReading
{
public:
    explicit OdsStylesReading(OdsStyles &styles)
        : m_styles(styles)
    {
    }
    void start(const XmlName &name, const XmlAttributes &attributes);
    void end(const XmlName &name);

private:
    void startDataStyleElement(const XmlName &name, const XmlAttributes &attributes);

    OdsStyles &m_styles;
    bool m_inDataStyle = false;
    std::string m_dataStyleName;
    NumberFormat m_dataStyle;
    std::string m_tableStyle;
};

// Reads styles.xml, when the document has one.
Problem readOdsStylesPart(ZipParts &parts, OdsStyles &styles);

} // namespace tarmelon::workbook
