// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/XlsxReading.h"

#include "core/CellDisplay.h"
#include "core/WorkbookParts.h"
#include "core/XlsxPackage.h"
#include "core/XmlEvents.h"
#include "core/ZipParts.h"

#include <QString>

#include <charconv>
#include <map>
#include <vector>

namespace tarmelon::workbook {

namespace {

// Transitional (what every program writes) and Strict (what Excel writes
// when asked to) spell the namespaces differently.
constexpr std::string_view mainSpace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Every element test below goes through isMain, which accepts either spelling, so a Strict
// workbook reads like a Transitional one.
constexpr std::string_view strictMainSpace = "http://purl.oclc.org/ooxml/spreadsheetml/main";
// The r:id attribute of a <sheet> lives in the relationships namespace, which the two dialects
// spell differently.
constexpr std::string_view relationshipSpace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view strictRelationshipSpace = "http://purl.oclc.org/ooxml/officeDocument/relationships";

bool isMain(const XmlName &name, std::string_view local)
{
    return name.local == local && (name.space == mainSpace || name.space == strictMainSpace);
}

std::optional<std::string_view> relationshipId(const XmlAttributes &attributes)
{
    // The Transitional spelling is tried first; the Strict attribute is looked up only when the
    // Transitional one is absent.
    if (auto id = attributes.value(relationshipSpace, "id"))
        return id;
    return attributes.value(strictRelationshipSpace, "id");
}

// Describes one <sheet> of the workbook part: its name for display, the id that finds its part
// through the workbook's relationships, and whether it is shown.
struct SheetEntry
{
    QString name;
    std::string relationshipId;
    bool visible = true;
};

class WorkbookHandler : public XmlHandler
{
public:
    bool isWorkbook = false;
    bool dayZeroIs1904 = false;
    std::vector<SheetEntry> sheets;

    void startElement(const XmlName &name, const XmlAttributes &attributes) override
    {
        // Only the root element decides, since m_depth is 0 just for it. A root other than the
        // main <workbook> leaves isWorkbook false, so nothing further is collected.
        if (m_depth++ == 0)
            isWorkbook = isMain(name, "workbook");
        if (!isWorkbook)
            return;
        if (isMain(name, "workbookPr")) {
            const auto date1904 = attributes.value({}, "date1904");
            // Only "1" and "true" switch to the 1904 date system; an absent attribute or any other
            // value keeps the 1900 system.
            dayZeroIs1904 = date1904 == "1" || date1904 == "true";
        } else if (isMain(name, "sheet")) {
            const auto sheetName = attributes.value({}, "name");
            const auto id = relationshipId(attributes);
            const auto state = attributes.value({}, "state");
            // A sheet without a name or relationship id is skipped. A missing state counts as
            // visible, and any state other than "visible" hides the sheet.
            if (sheetName && id) {
                sheets.push_back({QString::fromUtf8(sheetName->data(), static_cast<qsizetype>(sheetName->size())),
                                  std::string(*id), !state || *state == "visible"});
            }
        }
    }
    void endElement(const XmlName &) override { --m_depth; }
    void text(std::string_view) override { }

private:
    int m_depth = 0;
};

// The text of a string item (<si> of the shared strings, <is> of a cell):
// its <t> and the <t> of its runs, without the phonetic guide (<rPh>).
class StringItemText
{
public:
    void start(const XmlName &name)
    {
        // A counter rather than a flag, so every <t> stays excluded until as many <rPh> have
        // closed as were opened.
        if (isMain(name, "rPh"))
            ++m_phonetic;
        else if (isMain(name, "t") && m_phonetic == 0)
            m_inText = true;
    }
    void end(const XmlName &name)
    {
        if (isMain(name, "rPh"))
            --m_phonetic;
        else if (isMain(name, "t"))
            m_inText = false;
    }
    bool inText() const { return m_inText; }

private:
    int m_phonetic = 0;
    bool m_inText = false;
};

// All shared strings live in one byte buffer, each as an offset and length into it, rather than as
// one std::string per string.
class SharedStringsHandler : public XmlHandler
{
public:
    std::string bytes;
    struct Span
    {
        std::size_t offset, length;
    };
    std::vector<Span> strings;

    void startElement(const XmlName &name, const XmlAttributes &) override
    {
        if (isMain(name, "si")) {
            m_inItem = true;
            // The item's text starts where the buffer ends now; the text of the item's <t>
            // elements is appended from here.
            m_start = bytes.size();
        } else if (m_inItem) {
            m_item.start(name);
        }
    }
    void endElement(const XmlName &name) override
    {
        if (isMain(name, "si")) {
            // Escapes are decoded only from m_start, so earlier items are not decoded twice.
            // Otherwise "_x005F_x0041_", which decodes to "_x0041_", would turn into "A" when the
            // next item is decoded.
            decodeXlsxEscapes(bytes, m_start);
            // The position in strings is the shared-string index that a cell's <v> names; an item
            // with no text still takes its slot, with length 0.
            strings.push_back({m_start, bytes.size() - m_start});
            m_inItem = false;
        } else if (m_inItem) {
            m_item.end(name);
        }
    }
    void text(std::string_view text) override
    {
        if (m_inItem && m_item.inText())
            bytes += text;
    }

    std::string_view string(std::size_t index) const
    {
        // An index past the end gives an empty view.
        return index < strings.size() ? std::string_view(bytes).substr(strings[index].offset, strings[index].length)
                                      : std::string_view();
    }

private:
    bool m_inItem = false;
    std::size_t m_start = 0;
    StringItemText m_item;
};

class StylesHandler : public XmlHandler
{
public:
    // The number format of each cell format (xf), by its index.
    std::vector<NumberFormat> formats;

    // Custom <numFmt> codes are collected by id, and each <xf> under <cellXfs> records only its
    // numFmtId. finish() joins the two after the whole part is read, so the order of the sections
    // in the part does not matter.
    void startElement(const XmlName &name, const XmlAttributes &attributes) override
    {
        if (isMain(name, "numFmt")) {
            const auto code = attributes.value({}, "formatCode");
            int id = 0;
            if (code && parseId(attributes.value({}, "numFmtId"), id))
                m_codes[id] = std::string(*code);
        } else if (isMain(name, "cellXfs")) {
            m_inCellFormats = true;
        } else if (m_inCellFormats && isMain(name, "xf")) {
            int id = 0;
            // An <xf> without a readable numFmtId keeps id 0 and still takes its index.
            parseId(attributes.value({}, "numFmtId"), id);
            m_formatIds.push_back(id);
        }
    }
    void endElement(const XmlName &name) override
    {
        if (isMain(name, "cellXfs"))
            m_inCellFormats = false;
    }
    void text(std::string_view) override { }

    // Must run after the styles part is parsed and before any worksheet is read, since each
    // WorksheetHandler holds a reference to formats. A custom code wins over the built-in format
    // of the same id.
    void finish()
    {
        formats.clear();
        for (const int id : m_formatIds) {
            const auto code = m_codes.find(id);
            formats.push_back(code != m_codes.end() ? numberFormatOfCode(code->second) : builtInNumberFormat(id));
        }
    }

private:
    static bool parseId(std::optional<std::string_view> text, int &id)
    {
        // False for an absent attribute, or for text that does not begin with an integer.
        return text && std::from_chars(text->data(), text->data() + text->size(), id).ec == std::errc();
    }

    std::map<int, std::string> m_codes;
    std::vector<int> m_formatIds;
    bool m_inCellFormats = false;
};

class WorksheetHandler : public XmlHandler
{
public:
    // The handler keeps references to the shared strings and the formats, so both must outlive it.
    // readXlsx builds them first and keeps them for every sheet.
    WorksheetHandler(const SharedStringsHandler &strings, const std::vector<NumberFormat> &formats, bool dayZeroIs1904)
        : m_strings(strings)
        , m_formats(formats)
        , m_dayZeroIs1904(dayZeroIs1904)
    {
    }

    SheetBuilder builder;

    void startElement(const XmlName &name, const XmlAttributes &attributes) override
    {
        // Inside a cell, elements only switch which text is being gathered. A formula's <f> is
        // neither <v> nor <is>, so its text is dropped.
        if (m_inCell) {
            if (isMain(name, "v")) {
                m_inValue = true;
            } else if (isMain(name, "is")) {
                m_inInline = true;
            } else if (m_inInline) {
                m_inlineText.start(name);
            }
            return;
        }
        if (isMain(name, "c")) {
            startCell(attributes);
        } else if (isMain(name, "row")) {
            // A row's r is 1-based. Without a valid r, the row is the one after the previous row;
            // m_row starts at -1, so the first such row is 0.
            std::int64_t row = 0;
            const auto number = attributes.value({}, "r");
            if (number && std::from_chars(number->data(), number->data() + number->size(), row).ec == std::errc()
                && row > 0)
                m_row = row - 1;
            else
                ++m_row;
            // Resetting to -1 makes the cells in this row that have no r land in column 0, then 1,
            // and so on.
            m_column = -1;
        } else if (isMain(name, "mergeCell")) {
            const auto reference = attributes.value({}, "ref");
            if (!reference)
                return;
            // A merge such as "A1:C2" becomes rows 0–1 and columns 0–2. A reference without a
            // colon, or with either half unparsable, is ignored.
            const std::size_t colon = reference->find(':');
            std::int64_t firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
            if (colon != std::string_view::npos
                && parseCellReference(reference->substr(0, colon), firstRow, firstColumn)
                && parseCellReference(reference->substr(colon + 1), lastRow, lastColumn))
                builder.merge(firstRow, firstColumn, lastRow, lastColumn);
        }
    }

    void endElement(const XmlName &name) override
    {
        if (!m_inCell)
            return;
        if (isMain(name, "c")) {
            endCell();
        } else if (isMain(name, "v")) {
            m_inValue = false;
        } else if (isMain(name, "is")) {
            m_inInline = false;
        } else if (m_inInline) {
            m_inlineText.end(name);
        }
    }

    void text(std::string_view text) override
    {
        // An inline string goes straight into the sheet, a value (a number,
        // a shared string's index, a formula's result) first here.
        if (m_inValue)
            m_value += text;
        else if (m_inInline && m_inlineText.inText())
            builder.append(text);
    }

private:
    void startCell(const XmlAttributes &attributes)
    {
        m_inCell = true;
        m_value.clear();
        // Marks where this cell's inline text would start in the builder's buffer, so endCell can
        // take that text or cut it away.
        m_inlineStart = builder.bytes().size();
        std::int64_t row = 0;
        std::int64_t column = 0;
        const auto reference = attributes.value({}, "r");
        // Example: r="C5" gives column 2. The row stays that of the enclosing <row>, because the
        // cell's own row number is not used.
        if (reference && parseCellReference(*reference, row, column))
            m_column = column;
        else
            ++m_column;
        const auto type = attributes.value({}, "t");
        m_type = type ? std::string(*type) : std::string();
        // An absent, unparsable or out-of-range s leaves the default format.
        m_format = {};
        const auto style = attributes.value({}, "s");
        std::size_t index = 0;
        if (style && std::from_chars(style->data(), style->data() + style->size(), index).ec == std::errc()
            && index < m_formats.size())
            m_format = m_formats[index];
    }

    void endCell()
    {
        m_inCell = m_inValue = m_inInline = false;
        // An inline string with text goes in as read, after its escapes are decoded. An inline
        // cell whose <is> held no text falls through to its <v>, if it has one.
        if (m_type == "inlineStr" && builder.bytes().size() > m_inlineStart) {
            decodeXlsxEscapes(builder.bytes(), m_inlineStart);
            builder.add(m_row, m_column, builder.take(m_inlineStart));
            return;
        }
        builder.bytes().resize(m_inlineStart); // an inline string only an inline string's cell shows
        if (m_value.empty())
            return; // empty, or a formula that was never calculated
        if (m_type == "s") {
            std::size_t index = 0;
            // An index that does not parse leaves the cell out.
            if (std::from_chars(m_value.data(), m_value.data() + m_value.size(), index).ec == std::errc())
                builder.add(m_row, m_column, m_strings.string(index));
        } else if (m_type == "inlineStr" || m_type == "str") {
            decodeXlsxEscapes(m_value);
            builder.add(m_row, m_column, m_value);
        } else if (m_type == "e") {
            // Error values such as "#DIV/0!" are shown as written.
            builder.add(m_row, m_column, m_value);
        } else if (m_type == "b") {
            // Any value other than "0" counts as true.
            addShown([&](std::string &out) { appendTruth(out, m_value != "0"); });
        } else if (m_type == "d") {
            DateTime date;
            // An ISO date that the parser rejects is shown as its raw text.
            if (!parseIsoDateTime(m_value, date)) {
                builder.add(m_row, m_column, m_value);
                return;
            }
            // A date cell whose own format shows no date gets a format chosen by its time: any
            // nonzero hour, minute or second gives date and time, otherwise only the date.
            NumberFormat format = m_format;
            if (!format.showsDate())
                format.kind = date.hour || date.minute || date.second ? NumberFormat::Kind::DateTime
                                                                      : NumberFormat::Kind::Date;
            addShown([&](std::string &out) { appendDateTime(out, date, format); });
        } else {
            double number = 0;
            // A value that is not a number is shown as its raw text.
            if (!parseDouble(m_value, number)) {
                builder.add(m_row, m_column, m_value);
                return;
            }
            // The number is formatted by the cell's format and the workbook's day-zero system, so
            // a date serial shows as a date when its format says so.
            addShown([&](std::string &out) { appendNumber(out, number, m_format, m_dayZeroIs1904); });
        }
    }

    template<typename Append>
    void addShown(Append append)
    {
        // The text is appended to the builder's own buffer and taken from start, so no separate
        // string is built for each cell.
        const std::size_t start = builder.bytes().size();
        append(builder.bytes());
        builder.add(m_row, m_column, builder.take(start));
    }

    const SharedStringsHandler &m_strings;
    const std::vector<NumberFormat> &m_formats;
    const bool m_dayZeroIs1904;
    // Starts at -1 so that a first row or cell without a reference becomes 0 after the increment.
    std::int64_t m_row = -1;
    std::int64_t m_column = -1;
    bool m_inCell = false;
    bool m_inValue = false;
    bool m_inInline = false;
    StringItemText m_inlineText;
    std::string m_type;
    std::string m_value;
    std::size_t m_inlineStart = 0;
    NumberFormat m_format;
};

// Parses an optional part: one the archive does not hold is no problem.
Problem parseOptionalPart(ZipParts &parts, const Relationship *relationship, XmlHandler &handler)
{
    // A relationship absent from the ".rels" part and one naming a part the archive lacks both
    // count as no part.
    if (!relationship || !parts.contains(relationship->target))
        return Problem::None;
    return parseXmlPart(parts, relationship->target, handler);
}

} // namespace

void decodeXlsxEscapes(std::string &text, std::size_t start)
{
    // Returns at once for text without any "_x", leaving it untouched.
    if (text.find("_x", start) == std::string::npos)
        return;
    auto hexAt = [&text](std::size_t at, char16_t &unit) {
        // An escape is exactly seven bytes: "_x", four hex digits and "_". With fewer bytes left,
        // or any other layout, the bytes are plain text.
        if (at + 7 > text.size() || text.compare(at, 2, "_x") != 0 || text[at + 6] != '_')
            return false;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data() + at + 2, text.data() + at + 6, value, 16);
        unit = static_cast<char16_t>(value);
        // The parse must end exactly after the four digits, so "_x12g4_" is not an escape.
        return error == std::errc() && end == text.data() + at + 6;
    };
    std::string decoded;
    std::size_t at = start;
    while (at < text.size()) {
        char16_t unit = 0;
        if (!hexAt(at, unit)) {
            decoded += text[at++];
            continue;
        }
        at += 7;
        char16_t units[2] = {unit, 0};
        qsizetype count = 1;
        char16_t low = 0;
        // A high surrogate followed directly by a low-surrogate escape makes one character:
        // "_xD83D__xDE00_" gives U+1F600, four UTF-8 bytes.
        if (QChar::isHighSurrogate(unit) && hexAt(at, low) && QChar::isLowSurrogate(low)) {
            units[1] = low;
            count = 2;
            at += 7;
        }
        decoded += QStringView(units, count).toUtf8().toStdString();
    }
    // Only the part from start on is replaced; the bytes before it stay as they were.
    text.replace(start, std::string::npos, decoded);
}

bool parseCellReference(std::string_view reference, std::int64_t &row, std::int64_t &column)
{
    std::size_t at = 0;
    std::int64_t letters = 0;
    // At most four letters are read, and the loop stops at the first non-letter, where the number
    // must start. Example: "AA10" gives letters 1*26+1 = 27, so column 26 and row 9.
    for (; at < reference.size() && at < 4; ++at) {
        const char c = reference[at];
        if (c >= 'A' && c <= 'Z')
            letters = letters * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            letters = letters * 26 + (c - 'a' + 1);
        else
            break;
    }
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(reference.data() + at, reference.data() + reference.size(), number);
    // Rejects "10" (no letters), "B" (no digits), "B3x" (text after the number) and "B0" (rows
    // start at 1).
    if (letters == 0 || error != std::errc() || end != reference.data() + reference.size() || number < 1)
        return false;
    row = number - 1;
    column = letters - 1;
    return true;
}

SheetsRead readXlsx(ZipParts &parts)
{
    SheetsRead result;
    Relationships package;
    // The package's own ".rels" part is required; a zip without it is no workbook package.
    if (!parts.contains("_rels/.rels")) {
        result.problem = Problem::NotAWorkbook;
        return result;
    }
    // The empty name reads the package's relationships from "_rels/.rels".
    if ((result.problem = package.read(parts, {})) != Problem::None)
        return result;
    // The officeDocument relationship names the package's main part.
    const Relationship *document = package.ofType("officeDocument");
    if (!document || !parts.contains(document->target)) {
        result.problem = Problem::NotAWorkbook;
        return result;
    }
    WorkbookHandler workbook;
    if ((result.problem = parseXmlPart(parts, document->target, workbook)) != Problem::None)
        return result;
    // Other Office documents have an officeDocument relationship too, but their root element is
    // not the spreadsheet <workbook>.
    if (!workbook.isWorkbook) {
        result.problem = Problem::NotAWorkbook; // a text document or a presentation
        return result;
    }

    Relationships relationships;
    // The workbook part's relationships lead to the shared strings, the styles and each sheet's
    // part.
    if ((result.problem = relationships.read(parts, document->target)) != Problem::None)
        return result;
    SharedStringsHandler strings;
    if ((result.problem = parseOptionalPart(parts, relationships.ofType("sharedStrings"), strings)) != Problem::None)
        return result;
    StylesHandler styles;
    if ((result.problem = parseOptionalPart(parts, relationships.ofType("styles"), styles)) != Problem::None)
        return result;
    // With no styles part, formats stays empty and every cell keeps the default format.
    styles.finish();

    for (const SheetEntry &entry : workbook.sheets) {
        const Relationship *relationship = relationships.find(entry.relationshipId);
        if (!entry.visible || !relationship || !isOfType(*relationship, "worksheet"))
            continue; // hidden, or a sheet of charts or a macro sheet
        WorksheetHandler sheet(strings, styles.formats, workbook.dayZeroIs1904);
        // Sized from the part's unpacked size before parsing, as a hint for the builder's buffer.
        sheet.builder.reserveFor(parts.unpackedSize(relationship->target));
        if ((result.problem = parseXmlPart(parts, relationship->target, sheet)) != Problem::None)
            return result;
        // Checked after each sheet: one sheet that is too large ends the read with TooLarge, and
        // the sheets already read stay in result.
        if (sheet.builder.tooLarge()) {
            result.problem = Problem::TooLarge;
            return result;
        }
        // Sheets keep the workbook's order with hidden and non-worksheet sheets skipped, so a
        // position in result.sheets can differ from the position in the workbook.
        result.sheets.push_back({entry.name, sheet.builder.finish()});
    }
    return result;
}

} // namespace tarmelon::workbook
