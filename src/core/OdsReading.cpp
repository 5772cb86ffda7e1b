// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/OdsReading.h"

#include "core/CellDisplay.h"
#include "core/WorkbookParts.h"
#include "core/XmlEvents.h"
#include "core/ZipParts.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace tarmelon::workbook {

namespace {

constexpr std::string_view officeSpace = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view tableSpace = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view textSpace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view styleSpace = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr std::string_view numberSpace = "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0";
constexpr std::string_view drawSpace = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr std::string_view calcExtensionSpace = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

constexpr std::string_view spreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view spreadsheetTemplateType = "application/vnd.oasis.opendocument.spreadsheet-template";

// More spaces than this in one <text:s> are taken for a broken file's count.
constexpr std::int64_t mostSpaces = 32767;

std::int64_t countOf(std::optional<std::string_view> text, std::int64_t fallback = 1)
{
    std::int64_t count = 0;
    if (!text || std::from_chars(text->data(), text->data() + text->size(), count).ec != std::errc() || count < 1)
        return fallback;
    return count;
}

// "PT10H30M00S", an ODF time value, as the hour, minute and second of a day.
bool parseDuration(std::string_view text, DateTime &time)
{
    if (!text.starts_with("PT"))
        return false;
    text.remove_prefix(2);
    double hours = 0, minutes = 0, seconds = 0;
    while (!text.empty()) {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end == text.data() + text.size())
            return false;
        const char unit = *end;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
        if (unit == 'H')
            hours = value;
        else if (unit == 'M')
            minutes = value;
        else if (unit == 'S')
            seconds = value;
        else
            return false;
    }
    const auto total = static_cast<std::int64_t>(std::llround(hours * 3600 + minutes * 60 + seconds));
    time.hour = static_cast<int>(total / 3600 % 24);
    time.minute = static_cast<int>(total / 60 % 60);
    time.second = static_cast<int>(total % 60);
    return total >= 0;
}

struct CellStyle
{
    std::string parent;
    std::string dataStyle;
};

// The styles both styles.xml and content.xml define, as far as they change
// what a cell shows: data styles and the cell styles that name them, and
// which sheets are hidden.
struct Styles
{
    std::map<std::string, NumberFormat, std::less<>> dataStyles;
    std::map<std::string, CellStyle, std::less<>> cellStyles;
    std::map<std::string, bool, std::less<>> hiddenTables;

    // The data style a cell style shows numbers in, through its parents.
    std::optional<NumberFormat> formatOf(std::string_view cellStyle) const
    {
        for (int depth = 0; depth < 16 && !cellStyle.empty(); ++depth) {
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
};

// Reads the styles wherever they stand (office:styles, office:automatic-styles).
class StylesReading
{
public:
    explicit StylesReading(Styles &styles)
        : m_styles(styles)
    {
    }

    void start(const XmlName &name, const XmlAttributes &attributes)
    {
        if (name.space == numberSpace) {
            startDataStyleElement(name, attributes);
        } else if (name.is(styleSpace, "style")) {
            const auto styleName = attributes.value(styleSpace, "name");
            const auto family = attributes.value(styleSpace, "family");
            m_tableStyle.clear();
            if (!styleName || !family)
                return;
            if (*family == "table-cell") {
                CellStyle &style = m_styles.cellStyles[std::string(*styleName)];
                style.parent = std::string(attributes.value(styleSpace, "parent-style-name").value_or(""));
                style.dataStyle = std::string(attributes.value(styleSpace, "data-style-name").value_or(""));
            } else if (*family == "table") {
                m_tableStyle = std::string(*styleName);
            }
        } else if (name.is(styleSpace, "table-properties") && !m_tableStyle.empty()) {
            m_styles.hiddenTables[m_tableStyle] = attributes.value(tableSpace, "display") == "false";
        }
    }

    void end(const XmlName &name)
    {
        if (name.space == numberSpace && name.local.ends_with("-style") && m_inDataStyle) {
            m_styles.dataStyles[m_dataStyleName] = m_dataStyle;
            m_inDataStyle = false;
        }
    }

private:
    void startDataStyleElement(const XmlName &name, const XmlAttributes &attributes)
    {
        if (name.local.ends_with("-style")) {
            m_inDataStyle = true;
            m_dataStyleName = std::string(attributes.value(styleSpace, "name").value_or(""));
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
        if (name.local == "number") {
            if (const auto decimals = attributes.value(numberSpace, "decimal-places")) {
                int places = 0;
                std::from_chars(decimals->data(), decimals->data() + decimals->size(), places);
                m_dataStyle.decimals = places;
                if (m_dataStyle.kind == NumberFormat::Kind::General)
                    m_dataStyle.kind = NumberFormat::Kind::Fixed;
            }
            if (const auto digits = attributes.value(numberSpace, "min-integer-digits")) {
                int minimum = 1;
                std::from_chars(digits->data(), digits->data() + digits->size(), minimum);
                m_dataStyle.minIntegerDigits = minimum;
                if (m_dataStyle.kind == NumberFormat::Kind::General && minimum > 1) {
                    m_dataStyle.kind = NumberFormat::Kind::Fixed;
                    m_dataStyle.decimals = 0;
                }
            }
            m_dataStyle.grouping = attributes.value(numberSpace, "grouping") == "true";
        } else if (name.local == "hours" || name.local == "minutes") {
            if (m_dataStyle.kind == NumberFormat::Kind::Date)
                m_dataStyle.kind = NumberFormat::Kind::DateTime;
        } else if (name.local == "seconds") {
            m_dataStyle.seconds = true;
            if (m_dataStyle.kind == NumberFormat::Kind::Date)
                m_dataStyle.kind = NumberFormat::Kind::DateTime;
        }
    }

    Styles &m_styles;
    bool m_inDataStyle = false;
    std::string m_dataStyleName;
    NumberFormat m_dataStyle;
    std::string m_tableStyle;
};

class StylesHandler : public XmlHandler
{
public:
    explicit StylesHandler(Styles &styles)
        : m_reading(styles)
    {
    }
    void startElement(const XmlName &name, const XmlAttributes &attributes) override { m_reading.start(name, attributes); }
    void endElement(const XmlName &name) override { m_reading.end(name); }
    void text(std::string_view) override {}

private:
    StylesReading m_reading;
};

class ContentHandler : public XmlHandler
{
public:
    explicit ContentHandler(Styles &styles)
        : m_styles(styles)
        , m_stylesReading(styles)
    {
    }

    std::vector<NamedSheet> sheets;
    bool tooLarge = false;

    void startElement(const XmlName &name, const XmlAttributes &attributes) override
    {
        if (m_inCell) {
            startInCell(name, attributes);
            return;
        }
        if (name.space == tableSpace) {
            if (name.local == "table-cell" || name.local == "covered-table-cell")
                startCell(name.local == "covered-table-cell", attributes);
            else if (name.local == "table-row")
                startRow(attributes);
            else if (name.local == "table-column")
                addColumns(attributes);
            else if (name.local == "table")
                startTable(attributes);
            return;
        }
        if (!m_inTable)
            m_stylesReading.start(name, attributes);
    }

    void endElement(const XmlName &name) override
    {
        if (m_inCell) {
            if (name.space == tableSpace && (name.local == "table-cell" || name.local == "covered-table-cell"))
                endCell();
            else
                endInCell(name);
            return;
        }
        if (name.space == tableSpace) {
            if (name.local == "table-row")
                endRow();
            else if (name.local == "table")
                endTable();
            return;
        }
        if (!m_inTable)
            m_stylesReading.end(name);
    }

    void text(std::string_view text) override
    {
        // White space is kept as written, as LibreOffice keeps it (it writes
        // runs of spaces, tabs and line breaks as elements of their own).
        if (m_inCell && m_paragraphDepth > 0 && m_ignoredDepth == 0)
            m_builder.bytes() += text;
    }

private:
    struct ColumnStyles
    {
        std::int64_t first;
        std::int64_t end;
        std::string style;
    };
    struct RowCell
    {
        std::int64_t column;
        SheetBuilder::Text text;
    };

    void startTable(const XmlAttributes &attributes)
    {
        m_inTable = true;
        const auto name = attributes.value(tableSpace, "name").value_or("");
        m_tableName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        const auto style = attributes.value(tableSpace, "style-name");
        const auto hidden = style ? m_styles.hiddenTables.find(*style) : m_styles.hiddenTables.end();
        m_tableHidden = hidden != m_styles.hiddenTables.end() && hidden->second;
        m_row = 0;
        m_columnCount = 0;
        m_columnStyles.clear();
    }

    void endTable()
    {
        m_inTable = false;
        tooLarge = tooLarge || m_builder.tooLarge();
        Sheet sheet = m_builder.finish();
        if (!m_tableHidden)
            sheets.push_back({m_tableName, std::move(sheet)});
    }

    void addColumns(const XmlAttributes &attributes)
    {
        const std::int64_t count = std::min(countOf(attributes.value(tableSpace, "number-columns-repeated")),
                                            SheetBuilder::maxColumns);
        const auto style = attributes.value(tableSpace, "default-cell-style-name");
        if (style && m_columnCount < SheetBuilder::maxColumns)
            m_columnStyles.push_back({m_columnCount, m_columnCount + count, std::string(*style)});
        m_columnCount += count;
    }

    void startRow(const XmlAttributes &attributes)
    {
        m_rowRepeat = countOf(attributes.value(tableSpace, "number-rows-repeated"));
        m_rowStyle = std::string(attributes.value(tableSpace, "default-cell-style-name").value_or(""));
        m_column = 0;
        m_rowCells.clear();
    }

    void endRow()
    {
        const std::int64_t rows = std::min(m_rowRepeat, SheetBuilder::maxRows - std::min(m_row, SheetBuilder::maxRows));
        for (std::int64_t repeat = 0; repeat < (m_rowCells.empty() ? 0 : rows); ++repeat) {
            for (const RowCell &cell : m_rowCells)
                m_builder.add(m_row + repeat, cell.column, cell.text);
            if (m_builder.tooLarge())
                break;
        }
        m_row = std::min(m_row + m_rowRepeat, SheetBuilder::maxRows);
    }

    void startCell(bool covered, const XmlAttributes &attributes)
    {
        m_inCell = true;
        m_covered = covered;
        m_cellRepeat = countOf(attributes.value(tableSpace, "number-columns-repeated"));
        m_cellStart = m_builder.bytes().size();
        m_paragraphs = 0;
        m_paragraphDepth = 0;
        m_ignoredDepth = 0;
        m_valueType = std::string(attributes.value(officeSpace, "value-type").value_or(""));
        if (attributes.value(calcExtensionSpace, "value-type") == "error")
            m_valueType = "error";
        m_value = std::string(attributes.value(officeSpace, "value").value_or(""));
        m_dateValue = std::string(attributes.value(officeSpace, "date-value").value_or(""));
        m_timeValue = std::string(attributes.value(officeSpace, "time-value").value_or(""));
        m_booleanValue = std::string(attributes.value(officeSpace, "boolean-value").value_or(""));
        const auto stringValue = attributes.value(officeSpace, "string-value");
        m_stringValue = stringValue ? std::optional(std::string(*stringValue)) : std::nullopt;
        m_cellStyle = std::string(attributes.value(tableSpace, "style-name").value_or(""));
    }

    void startInCell(const XmlName &name, const XmlAttributes &attributes)
    {
        if (m_ignoredDepth > 0 || name.is(officeSpace, "annotation") || name.space == drawSpace) {
            ++m_ignoredDepth; // a comment, a picture or a text box, not the cell's text
            return;
        }
        if (name.space != textSpace)
            return;
        if (name.local == "p" || name.local == "h") {
            if (m_paragraphDepth == 0 && m_paragraphs++ > 0)
                m_builder.bytes() += '\n';
            ++m_paragraphDepth;
        } else if (m_paragraphDepth > 0) {
            if (name.local == "s") {
                const std::int64_t spaces = std::min(countOf(attributes.value(textSpace, "c")), mostSpaces);
                m_builder.bytes().append(static_cast<std::size_t>(spaces), ' ');
            } else if (name.local == "tab") {
                m_builder.bytes() += '\t';
            } else if (name.local == "line-break") {
                m_builder.bytes() += '\n';
            }
        }
    }

    void endInCell(const XmlName &name)
    {
        if (m_ignoredDepth > 0) {
            --m_ignoredDepth;
            return;
        }
        if (name.space == textSpace && (name.local == "p" || name.local == "h"))
            --m_paragraphDepth;
    }

    std::optional<NumberFormat> formatOfCell() const
    {
        if (!m_cellStyle.empty())
            return m_styles.formatOf(m_cellStyle);
        if (!m_rowStyle.empty())
            return m_styles.formatOf(m_rowStyle);
        for (const ColumnStyles &columns : m_columnStyles) {
            if (m_column >= columns.first && m_column < columns.end)
                return m_styles.formatOf(columns.style);
        }
        return std::nullopt;
    }

    // Replaces the paragraphs' text with what the cell's value shows.
    void showValue()
    {
        std::string &bytes = m_builder.bytes();
        const std::optional<NumberFormat> styled = formatOfCell();
        if (m_valueType == "float" || m_valueType == "percentage" || m_valueType == "currency") {
            double number = 0;
            if (!parseDouble(m_value, number))
                return; // keep the paragraphs
            bytes.resize(m_cellStart);
            NumberFormat format = styled.value_or(NumberFormat());
            if (!styled && m_valueType == "percentage")
                format.kind = NumberFormat::Kind::Percent;
            appendNumber(bytes, number, format);
        } else if (m_valueType == "date") {
            DateTime date;
            if (!parseIsoDateTime(m_dateValue, date))
                return;
            bytes.resize(m_cellStart);
            NumberFormat format = styled.value_or(NumberFormat());
            if (!format.showsDate() || format.kind == NumberFormat::Kind::Time)
                format.kind = date.hour || date.minute || date.second ? NumberFormat::Kind::DateTime
                                                                     : NumberFormat::Kind::Date;
            appendDateTime(bytes, date, format);
        } else if (m_valueType == "time") {
            DateTime time;
            if (!parseDuration(m_timeValue, time))
                return;
            bytes.resize(m_cellStart);
            NumberFormat format;
            format.kind = NumberFormat::Kind::Time;
            format.seconds = !styled || styled->seconds;
            appendDateTime(bytes, time, format);
        } else if (m_valueType == "boolean") {
            bytes.resize(m_cellStart);
            appendTruth(bytes, m_booleanValue == "true" || m_booleanValue == "1");
        } else if (m_valueType == "string" && m_stringValue) {
            bytes.resize(m_cellStart);
            bytes += *m_stringValue;
        }
        // An error (#DIV/0!) and any other cell show their paragraphs.
    }

    void endCell()
    {
        m_inCell = false;
        const std::int64_t repeat = std::min(m_cellRepeat, SheetBuilder::maxColumns);
        if (m_covered) {
            m_builder.bytes().resize(m_cellStart); // merged away: never shown
        } else {
            showValue();
            const SheetBuilder::Text text = m_builder.take(m_cellStart);
            for (std::int64_t i = 0; text.length > 0 && i < repeat && m_column + i < SheetBuilder::maxColumns; ++i)
                m_rowCells.push_back({m_column + i, text});
        }
        m_column = std::min(m_column + repeat, SheetBuilder::maxColumns);
    }

    Styles &m_styles;
    StylesReading m_stylesReading;
    SheetBuilder m_builder;

    bool m_inTable = false;
    bool m_tableHidden = false;
    QString m_tableName;
    std::int64_t m_row = 0;
    std::int64_t m_columnCount = 0;
    std::vector<ColumnStyles> m_columnStyles;

    std::int64_t m_rowRepeat = 1;
    std::string m_rowStyle;
    std::int64_t m_column = 0;
    std::vector<RowCell> m_rowCells;

    bool m_inCell = false;
    bool m_covered = false;
    std::int64_t m_cellRepeat = 1;
    std::size_t m_cellStart = 0;
    int m_paragraphs = 0;
    int m_paragraphDepth = 0;
    int m_ignoredDepth = 0;
    std::string m_valueType;
    std::string m_value;
    std::string m_dateValue;
    std::string m_timeValue;
    std::string m_booleanValue;
    std::optional<std::string> m_stringValue;
    std::string m_cellStyle;
};

} // namespace

bool isOds(ZipParts &parts)
{
    std::string type;
    if (parts.read("mimetype", type) == ZipParts::Result::Read)
        return type == spreadsheetType || type == spreadsheetTemplateType;
    std::string manifest;
    return parts.read("META-INF/manifest.xml", manifest) == ZipParts::Result::Read
           && (manifest.find(std::string(spreadsheetType) + '"') != std::string::npos
               || manifest.find(spreadsheetTemplateType) != std::string::npos);
}

SheetsRead readOds(ZipParts &parts)
{
    SheetsRead result;
    // An encrypted document keeps its manifest readable, naming how each
    // encrypted part was encrypted.
    std::string manifest;
    if (parts.read("META-INF/manifest.xml", manifest) == ZipParts::Result::Read
        && manifest.find("encryption-data") != std::string::npos) {
        result.problem = Problem::PasswordProtected;
        return result;
    }
    Styles styles;
    if (parts.contains("styles.xml")) {
        StylesHandler handler(styles);
        if ((result.problem = parseXmlPart(parts, "styles.xml", handler)) != Problem::None)
            return result;
    }
    ContentHandler content(styles);
    if ((result.problem = parseXmlPart(parts, "content.xml", content)) != Problem::None)
        return result;
    if (content.tooLarge) {
        result.problem = Problem::TooLarge;
        return result;
    }
    result.sheets = std::move(content.sheets);
    return result;
}

} // namespace tarmelon::workbook
