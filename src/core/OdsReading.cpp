// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/OdsReading.h"

#include "core/CellDisplay.h"
#include "core/OdsStyles.h"
#include "core/WorkbookParts.h"
#include "core/XmlEvents.h"
#include "core/ZipParts.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace tarmelon::workbook {

namespace {

// The namespaces of drawings and of LibreOffice's calc extension, whose error value type stands in
// for office:value-type.
constexpr std::string_view drawSpace = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr std::string_view calcExtensionSpace = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

constexpr std::string_view spreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view spreadsheetTemplateType = "application/vnd.oasis.opendocument.spreadsheet-template";

// More spaces than this in one <text:s> are taken for a broken file's count.
constexpr std::int64_t mostSpaces = 32767;

// A repeat or space count: absent, not a number, or below 1 gives the fallback, so "0" and "-3"
// count as one. Only the leading digits are read: "3x" gives 3.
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
    // "PT10H30M00S" sums to 37800 seconds: hour 10, minute 30, second 0. Each number needs a unit
    // after it; an unknown unit or a number at the end fails. Hours wrap past a day ("PT25H" gives
    // hour 1), seconds are rounded ("PT0.6S" gives 1), and a negative total fails after the fields
    // are set.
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

// Reads content.xml as a stream of XML events: each table becomes a sheet, cells gather their text
// in the SheetBuilder, and styles met outside tables are added to the same OdsStyles the cells are
// formatted by.
class ContentHandler : public XmlHandler
{
public:
    // xmlBytes: the size of content.xml, for the first sheet to make room.
    ContentHandler(OdsStyles &styles, std::uint64_t xmlBytes)
        : m_styles(styles)
        , m_stylesReading(styles)
        , m_xmlBytes(xmlBytes)
    {
    }

    // The sheets shown, in the file's order; hidden tables are left out.
    std::vector<NamedSheet> sheets;
    // Stays set once any table made the builder too large.
    bool tooLarge = false;

    void startElement(const XmlName &name, const XmlAttributes &attributes) override
    {
        // Everything inside a cell, table elements included, is handled as the cell's content
        // until the cell closes.
        if (m_inCell) {
            startInCell(name, attributes);
            return;
        }
        if (name.space == odfTableSpace) {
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
        // Content.xml's own automatic styles come before its tables and go into the same OdsStyles
        // that styles.xml filled.
        if (!m_inTable)
            m_stylesReading.start(name, attributes);
    }

    void endElement(const XmlName &name) override
    {
        if (m_inCell) {
            // A cell ends only at a table-cell or covered-table-cell end tag; any other end tag is
            // the cell's content.
            if (name.space == odfTableSpace && (name.local == "table-cell" || name.local == "covered-table-cell"))
                endCell();
            else
                endInCell(name);
            return;
        }
        if (name.space == odfTableSpace) {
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
            m_builder.append(text);
    }

private:
    // A half-open range of columns, [first, end), and the default cell style they give their
    // cells.
    struct ColumnStyles
    {
        std::int64_t first;
        std::int64_t end;
        std::string style;
    };
    // A cell of the row being read; rows are given to the builder only at their end, so a repeated
    // row adds the same cells again.
    struct RowCell
    {
        std::int64_t column;
        SheetBuilder::Text text;
    };

    void startTable(const XmlAttributes &attributes)
    {
        m_inTable = true;
        // Room is made once, for the first table, from the size of content.xml.
        if (sheets.empty())
            m_builder.reserveFor(m_xmlBytes);
        const auto name = attributes.value(odfTableSpace, "name").value_or("");
        m_tableName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        const auto style = attributes.value(odfTableSpace, "style-name");
        // A table is hidden only when its style is known and its table-properties said
        // display="false".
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
        // A hidden table is still finished, which readies the builder for the next table, and then
        // dropped.
        Sheet sheet = m_builder.finish();
        if (!m_tableHidden)
            sheets.push_back({m_tableName, std::move(sheet)});
    }

    void addColumns(const XmlAttributes &attributes)
    {
        // The repeat is capped at maxColumns, and a style range is kept only while it starts below
        // that; the count of columns goes on growing regardless.
        const std::int64_t count = std::min(countOf(attributes.value(odfTableSpace, "number-columns-repeated")),
                                            SheetBuilder::maxColumns);
        const auto style = attributes.value(odfTableSpace, "default-cell-style-name");
        if (style && m_columnCount < SheetBuilder::maxColumns)
            m_columnStyles.push_back({m_columnCount, m_columnCount + count, std::string(*style)});
        m_columnCount += count;
    }

    void startRow(const XmlAttributes &attributes)
    {
        m_rowRepeat = countOf(attributes.value(odfTableSpace, "number-rows-repeated"));
        m_rowStyle = std::string(attributes.value(odfTableSpace, "default-cell-style-name").value_or(""));
        m_column = 0;
        m_rowCells.clear();
    }

    void endRow()
    {
        // Repeats are cut to the room left below maxRows: with two rows left, a repeat of 1000
        // adds two. min(m_row, maxRows) keeps the difference from going below zero.
        const std::int64_t rows = std::min(m_rowRepeat, SheetBuilder::maxRows - std::min(m_row, SheetBuilder::maxRows));
        // A row with no cells adds nothing however often it repeats, yet still moves m_row on.
        for (std::int64_t repeat = 0; repeat < (m_rowCells.empty() ? 0 : rows); ++repeat) {
            for (const RowCell &cell : m_rowCells)
                m_builder.add(m_row + repeat, cell.column, cell.text);
            // Further repeats stop once the builder is too large; tooLarge then reports it.
            if (m_builder.tooLarge())
                break;
        }
        // Moves on by the whole repeat as the file gives it, capped at maxRows.
        m_row = std::min(m_row + m_rowRepeat, SheetBuilder::maxRows);
    }

    void startCell(bool covered, const XmlAttributes &attributes)
    {
        m_inCell = true;
        m_covered = covered;
        m_cellRepeat = countOf(attributes.value(odfTableSpace, "number-columns-repeated"));
        // Where this cell's bytes begin in the builder's buffer: its paragraphs are appended after
        // this point, and showValue() and a covered cell cut the buffer back to it.
        m_cellStart = m_builder.bytes().size();
        m_paragraphs = 0;
        m_paragraphDepth = 0;
        m_ignoredDepth = 0;
        m_valueType = std::string(attributes.value(odfOfficeSpace, "value-type").value_or(""));
        // The calc extension's error type overrides office:value-type, so the cell keeps the text
        // it shows, such as #DIV/0!.
        if (attributes.value(calcExtensionSpace, "value-type") == "error")
            m_valueType = "error";
        m_value = std::string(attributes.value(odfOfficeSpace, "value").value_or(""));
        m_dateValue = std::string(attributes.value(odfOfficeSpace, "date-value").value_or(""));
        m_timeValue = std::string(attributes.value(odfOfficeSpace, "time-value").value_or(""));
        m_booleanValue = std::string(attributes.value(odfOfficeSpace, "boolean-value").value_or(""));
        const auto stringValue = attributes.value(odfOfficeSpace, "string-value");
        // Kept as optional: an absent string-value leaves the paragraphs shown, while an empty one
        // shows empty text.
        m_stringValue = stringValue ? std::optional(std::string(*stringValue)) : std::nullopt;
        m_cellStyle = std::string(attributes.value(odfTableSpace, "style-name").value_or(""));
    }

    void startInCell(const XmlName &name, const XmlAttributes &attributes)
    {
        // Once inside an ignored element, every nested element raises the depth too, so each end
        // tag takes one step off and the depth reaches zero at the ignored element's own end.
        if (m_ignoredDepth > 0 || name.is(odfOfficeSpace, "annotation") || name.space == drawSpace) {
            ++m_ignoredDepth; // a comment, a picture or a text box, not the cell's text
            return;
        }
        if (name.space != odfTextSpace)
            return;
        if (name.local == "p" || name.local == "h") {
            // Paragraphs at the top of the cell are joined with a line break: the second and later
            // ones begin with "\n", while a paragraph nested in another adds none.
            if (m_paragraphDepth == 0 && m_paragraphs++ > 0)
                m_builder.append("\n");
            ++m_paragraphDepth;
        } else if (m_paragraphDepth > 0) {
            if (name.local == "s") {
                // <text:s text:c="3"/> gives three spaces; without c it gives one.
                const std::int64_t spaces = std::min(countOf(attributes.value(odfTextSpace, "c")), mostSpaces);
                m_builder.append(std::string(static_cast<std::size_t>(spaces), ' '));
            } else if (name.local == "tab") {
                m_builder.append("\t");
            } else if (name.local == "line-break") {
                m_builder.append("\n");
            }
        }
    }

    void endInCell(const XmlName &name)
    {
        if (m_ignoredDepth > 0) {
            --m_ignoredDepth;
            return;
        }
        if (name.space == odfTextSpace && (name.local == "p" || name.local == "h"))
            --m_paragraphDepth;
    }

    // The cell's own style first, then the row's default, then its column's. The first that is
    // named decides, even when it leads to no number format.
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
        // A value that does not parse keeps the cell's paragraphs as its text.
        if (m_valueType == "float" || m_valueType == "percentage" || m_valueType == "currency") {
            double number = 0;
            if (!parseDouble(m_value, number))
                return; // keep the paragraphs
            bytes.resize(m_cellStart);
            NumberFormat format = styled.value_or(NumberFormat());
            // A percentage with no style of its own still shows as a percentage.
            if (!styled && m_valueType == "percentage")
                format.kind = NumberFormat::Kind::Percent;
            appendNumber(bytes, number, format);
        } else if (m_valueType == "date") {
            DateTime date;
            if (!parseIsoDateTime(m_dateValue, date))
                return;
            bytes.resize(m_cellStart);
            NumberFormat format = styled.value_or(NumberFormat());
            // When the style shows no date, or is a time style, the date takes a kind of its own:
            // with a time of 00:00:00 a date alone, otherwise date and time.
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
            // Seconds show unless a style is found and its format leaves them out.
            format.seconds = !styled || styled->seconds;
            appendDateTime(bytes, time, format);
        } else if (m_valueType == "boolean") {
            bytes.resize(m_cellStart);
            // Only "true" and "1" are true; any other value, or none, shows as false.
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
            // The covered cell's bytes are dropped and no RowCell is kept, yet the column count
            // still moves past it.
            m_builder.bytes().resize(m_cellStart); // merged away: never shown
        } else {
            showValue();
            // The same text goes to each column the cell repeats over; empty text adds no cell at
            // all.
            const SheetBuilder::Text text = m_builder.take(m_cellStart);
            for (std::int64_t i = 0; text.length > 0 && i < repeat && m_column + i < SheetBuilder::maxColumns; ++i)
                m_rowCells.push_back({m_column + i, text});
        }
        // Moves on by the whole repeat, capped at maxColumns, even when the cell was covered.
        m_column = std::min(m_column + repeat, SheetBuilder::maxColumns);
    }

    // The same OdsStyles that m_stylesReading adds to.
    const OdsStyles &m_styles;
    OdsStylesReading m_stylesReading;
    const std::uint64_t m_xmlBytes;
    SheetBuilder m_builder;

    // Kept for the current table and reset by startTable().
    bool m_inTable = false;
    bool m_tableHidden = false;
    QString m_tableName;
    std::int64_t m_row = 0;
    std::int64_t m_columnCount = 0;
    std::vector<ColumnStyles> m_columnStyles;

    // Kept for the current row and reset by startRow().
    std::int64_t m_rowRepeat = 1;
    std::string m_rowStyle;
    std::int64_t m_column = 0;
    std::vector<RowCell> m_rowCells;

    // Kept for the current cell; startCell() sets each one anew.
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

// The mimetype part decides when it can be read. Otherwise the manifest is searched; the plain
// type is looked for with its closing quote so that the template's type, which begins with it, is
// not taken for it.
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
    // Any manifest naming encryption data makes the whole document PasswordProtected, before any
    // part is parsed.
    if (parts.read("META-INF/manifest.xml", manifest) == ZipParts::Result::Read
        && manifest.find("encryption-data") != std::string::npos) {
        result.problem = Problem::PasswordProtected;
        return result;
    }
    OdsStyles styles;
    // styles.xml is read before content.xml, so the cells find its named styles; content.xml's
    // automatic styles are added to the same OdsStyles as it is read.
    if ((result.problem = readOdsStylesPart(parts, styles)) != Problem::None)
        return result;
    ContentHandler content(styles, parts.unpackedSize("content.xml"));
    if ((result.problem = parseXmlPart(parts, "content.xml", content)) != Problem::None)
        return result;
    // Sheets read so far are dropped when any table was too large.
    if (content.tooLarge) {
        result.problem = Problem::TooLarge;
        return result;
    }
    result.sheets = std::move(content.sheets);
    return result;
}

} // namespace tarmelon::workbook
