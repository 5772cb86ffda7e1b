// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/OdsStyles.h"

#include "core/WorkbookParts.h"
#include "core/XmlEvents.h"
#include "core/ZipParts.h"

#include <charconv>

namespace tarmelon::workbook {

namespace {

// Style names chain through parents; a loop in a broken file ends here.
constexpr int mostParents = 16;

// The fallback stands when the text does not begin with a number; only the leading digits count,
// so "2.5" gives 2.
int intOf(std::string_view text, int fallback)
{
    int value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Passes each element of styles.xml to the same OdsStylesReading that content.xml uses, and
// ignores text.
class StylesPartHandler : public XmlHandler
{
public:
    explicit StylesPartHandler(OdsStyles &styles)
        : m_reading(styles)
    {
    }
    void startElement(const XmlName &name, const XmlAttributes &attributes) override
    {
        m_reading.start(name, attributes);
    }
    void endElement(const XmlName &name) override { m_reading.end(name); }
    void text(std::string_view) override { }

private:
    OdsStylesReading m_reading;
};

} // namespace

// Walks the chain of parents until a style names a data style; that data style decides, or gives
// nothing when it is unknown. An unknown style name ends the walk with nothing, and a loop such as
// A to B to A gives nothing after mostParents steps.
std::optional<NumberFormat> OdsStyles::formatOf(std::string_view cellStyle) const
{
    for (int depth = 0; depth < mostParents && !cellStyle.empty(); ++depth) {
        const auto style = cellStyles.find(cellStyle);
        if (style == cellStyles.end())
            return std::nullopt;
        if (!style->second.dataStyle.empty()) {
            const auto format = dataStyles.find(style->second.dataStyle);
            return format == dataStyles.end() ? std::nullopt : std::optional(format->second);
        }
        cellStyle = style->second.parent;
    }
    return std::nullopt;
}

// Elements in the number namespace build data styles; style:style records a cell style, or
// remembers a table style's name for the table-properties that follow.
void OdsStylesReading::start(const XmlName &name, const XmlAttributes &attributes)
{
    if (name.space == odfNumberSpace) {
        startDataStyleElement(name, attributes);
    } else if (name.is(odfStyleSpace, "style")) {
        const auto styleName = attributes.value(odfStyleSpace, "name");
        const auto family = attributes.value(odfStyleSpace, "family");
        // Cleared at each style, so table-properties under a style of another family do not touch
        // the last table style.
        m_tableStyle.clear();
        if (!styleName || !family)
            return;
        if (*family == "table-cell") {
            // A style given again under the same name replaces the earlier parent and data style.
            OdsStyles::CellStyle &style = m_styles.cellStyles[std::string(*styleName)];
            style.parent = std::string(attributes.value(odfStyleSpace, "parent-style-name").value_or(""));
            style.dataStyle = std::string(attributes.value(odfStyleSpace, "data-style-name").value_or(""));
        } else if (*family == "table") {
            m_tableStyle = std::string(*styleName);
        }
    } else if (name.is(odfStyleSpace, "table-properties") && !m_tableStyle.empty()) {
        // Only display="false" hides; any other value or none shows the table.
        m_styles.hiddenTables[m_tableStyle] = attributes.value(odfTableSpace, "display") == "false";
    }
}

void OdsStylesReading::end(const XmlName &name)
{
    // At the end of a data style, its format is stored under its name; a later style with the same
    // name replaces it.
    if (name.space == odfNumberSpace && name.local.ends_with("-style") && m_inDataStyle) {
        m_styles.dataStyles[m_dataStyleName] = m_dataStyle;
        m_inDataStyle = false;
    }
}

void OdsStylesReading::startDataStyleElement(const XmlName &name, const XmlAttributes &attributes)
{
    // Any number:*-style element starts a new format; the kind follows the element's name, and
    // other styles, numbers and currencies among them, keep the default kind.
    if (name.local.ends_with("-style")) {
        m_inDataStyle = true;
        m_dataStyleName = std::string(attributes.value(odfStyleSpace, "name").value_or(""));
        m_dataStyle = {};
        if (name.local == "percentage-style")
            m_dataStyle.kind = NumberFormat::Kind::Percent;
        else if (name.local == "date-style")
            m_dataStyle.kind = NumberFormat::Kind::Date;
        else if (name.local == "time-style")
            m_dataStyle.kind = NumberFormat::Kind::Time;
        return;
    }
    if (!m_inDataStyle)
        return;
    // decimal-places makes a General format Fixed. min-integer-digits above 1 does too, with no
    // decimals, but only if still General: decimal-places="2" with min-integer-digits="3" stays
    // Fixed with two decimals.
    if (name.local == "number") {
        if (const auto decimals = attributes.value(odfNumberSpace, "decimal-places")) {
            m_dataStyle.decimals = intOf(*decimals, 0);
            if (m_dataStyle.kind == NumberFormat::Kind::General)
                m_dataStyle.kind = NumberFormat::Kind::Fixed;
        }
        if (const auto digits = attributes.value(odfNumberSpace, "min-integer-digits")) {
            m_dataStyle.minIntegerDigits = intOf(*digits, 1);
            if (m_dataStyle.kind == NumberFormat::Kind::General && m_dataStyle.minIntegerDigits > 1) {
                m_dataStyle.kind = NumberFormat::Kind::Fixed;
                m_dataStyle.decimals = 0;
            }
        }
        // Each number element sets grouping again; it is on only for "true".
        m_dataStyle.grouping = attributes.value(odfNumberSpace, "grouping") == "true";
    } else if (name.local == "hours" || name.local == "minutes" || name.local == "seconds") {
        // Any seconds element turns seconds on, and any of the three elements turns a date style
        // into date and time.
        m_dataStyle.seconds = m_dataStyle.seconds || name.local == "seconds";
        if (m_dataStyle.kind == NumberFormat::Kind::Date)
            m_dataStyle.kind = NumberFormat::Kind::DateTime;
    }
}

Problem readOdsStylesPart(ZipParts &parts, OdsStyles &styles)
{
    // A file without styles.xml reads with no styles; its cells then take the default formats.
    if (!parts.contains("styles.xml"))
        return Problem::None;
    StylesPartHandler handler(styles);
    return parseXmlPart(parts, "styles.xml", handler);
}

} // namespace tarmelon::workbook
