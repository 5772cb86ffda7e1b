// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/WorkbookPackage.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <array>
#include <memory>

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

// Reads the part to its end, which makes libzip check its checksum; an XML
// part is parsed as it comes, counting its rows.
bool readWhole(zip_t *archive, zip_uint64_t index, bool xml, qint64 &rows)
{
    const std::unique_ptr<zip_file_t, PartClose> part(zip_fopen_index(archive, index, 0));
    if (!part)
        return false;
    QXmlStreamReader reader;
    std::array<char, 1 << 16> buffer;
    for (;;) {
        const zip_int64_t read = zip_fread(part.get(), buffer.data(), buffer.size());
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (!xml)
            continue;
        reader.addData(QByteArray(buffer.data(), static_cast<qsizetype>(read)));
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"row")
                ++rows;
        }
        if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return false;
    }
    // The last piece is in: a part that has not come to its end was cut short.
    return !xml || (!reader.hasError() && reader.tokenType() == QXmlStreamReader::EndDocument);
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
        const bool sheet = QByteArrayView(name) == SheetPart;
        qint64 rows = 0;
        if (!readWhole(archive.get(), static_cast<zip_uint64_t>(index), isXml(name), rows))
            return false;
        if (sheet && rows != sheetRows)
            return false;
        sheetFound = sheetFound || sheet;
    }
    return sheetFound;
}

} // namespace tarmelon
