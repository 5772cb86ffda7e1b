// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/WorkbookPackage.h"

#include <QFile>

#include <zip.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

namespace tarmelon {

namespace {

// The one sheet the writer makes.
constexpr char SheetPart[] = "xl/worksheets/sheet1.xml";

struct ArchiveClose
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct PartClose
{
    void operator()(zip_file_t *part) const { zip_fclose(part); }
};

bool isXml(QByteArrayView name)
{
    return name.endsWith(".xml") || name.endsWith(".rels");
}

// An XML part looked at as it is read, piece by piece: whether it ends where
// its first element does, as a part cut short does not, and how many rows
// begin and end in it (a value's "<" is escaped, so only the markup counts).
// A write lost in the middle of the sheet takes a whole buffer of the
// library's, 4 KiB, longer than a row of usual values, so some row's beginning
// or end goes with it; one lost wholly inside a single long value is not seen.
// Not a parse: a parse of the sheet costs more than writing it.
class XmlPartScan
{
public:
    void add(std::string_view piece)
    {
        if (m_head.size() < HeadBytes)
            m_head.append(piece.substr(0, HeadBytes - m_head.size()));
        // The piece after what the last one left, so that a mark cut by the
        // border between them is found, and counted only by its end.
        const std::size_t carried = m_carry.size();
        m_carry.append(piece);
        const std::string_view text = m_carry;
        m_rowsBegun += countEndingPast(text, "<row "sv, carried);
        m_rowsEnded += countEndingPast(text, "</row>"sv, carried);
        m_carry.erase(0, m_carry.size() > CarriedBytes ? m_carry.size() - CarriedBytes : 0);
    }

    bool endsClosed() const
    {
        const std::string_view name = firstElement();
        std::string_view tail = m_carry;
        tail = tail.substr(0, tail.find_last_not_of(" \t\r\n") + 1);
        return !name.empty() && tail.ends_with(std::string("</").append(name).append(">"));
    }

    qint64 rowsBegun() const { return m_rowsBegun; }
    qint64 rowsEnded() const { return m_rowsEnded; }

private:
    static constexpr std::size_t HeadBytes = 512;    // the declaration and the first element's name
    static constexpr std::size_t CarriedBytes = 256; // the longest mark, and the closing tag at the end

    // The name of the part's first element, past its declaration and comments.
    std::string_view firstElement() const
    {
        std::size_t start = m_head.find('<');
        while (start != std::string::npos && start + 1 < m_head.size()
               && (m_head[start + 1] == '?' || m_head[start + 1] == '!'))
            start = m_head.find('<', start + 1);
        const std::size_t end = start == std::string::npos ? start : m_head.find_first_of(" \t\r\n/>", start + 1);
        if (end == std::string::npos)
            return {};
        return std::string_view(m_head).substr(start + 1, end - start - 1);
    }

    static qint64 countEndingPast(std::string_view text, std::string_view mark, std::size_t past)
    {
        qint64 found = 0;
        for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + 1)) {
            if (at + mark.size() > past)
                ++found;
        }
        return found;
    }

    std::string m_head;
    std::string m_carry;
    qint64 m_rowsBegun = 0;
    qint64 m_rowsEnded = 0;
};

// Reads the part to its end, which makes libzip check its checksum; an XML
// part is looked at as it comes. Returns whether all of it was read.
bool readWhole(zip_t *archive, zip_uint64_t index, XmlPartScan *xml)
{
    const std::unique_ptr<zip_file_t, PartClose> part(zip_fopen_index(archive, index, 0));
    if (!part)
        return false;
    std::array<char, 1 << 16> buffer;
    for (;;) {
        const zip_int64_t read = zip_fread(part.get(), buffer.data(), buffer.size());
        if (read <= 0)
            return read == 0;
        if (xml)
            xml->add(std::string_view(buffer.data(), static_cast<std::size_t>(read)));
    }
}

} // namespace

bool isWholeWorkbook(const QString &path, qint64 sheetRows)
{
    int error = 0;
    const std::unique_ptr<zip_t, ArchiveClose> archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        return false;
    const zip_int64_t parts = zip_get_num_entries(archive.get(), 0);
    bool sheetFound = false;
    for (zip_int64_t index = 0; index < parts; ++index) {
        const char *name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
        if (!name)
            return false;
        XmlPartScan xml;
        const bool isXmlPart = isXml(name);
        if (!readWhole(archive.get(), static_cast<zip_uint64_t>(index), isXmlPart ? &xml : nullptr))
            return false;
        if (isXmlPart && !xml.endsClosed())
            return false;
        if (QByteArrayView(name) == SheetPart) {
            if (xml.rowsBegun() != sheetRows || xml.rowsEnded() != sheetRows)
                return false;
            sheetFound = true;
        }
    }
    return sheetFound;
}

} // namespace tarmelon
