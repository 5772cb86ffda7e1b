// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Workbook.h"

#include "core/OdsReading.h"
#include "core/XlsxReading.h"
#include "core/ZipParts.h"

#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace tarmelon::workbook {

namespace {

// The signature of an OLE compound file: Excel 97–2003 workbooks, and the
// envelope in which Office keeps a password-protected XLSX.
constexpr std::string_view compoundFileSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// A ZIP archive starts with a local file header; one with no entries at all starts with its
// end-of-central-directory record instead, which the second signature catches.
constexpr std::string_view zipSignature = "PK\x03\x04";
constexpr std::string_view emptyZipSignature = "PK\x05\x06";

// A stream name as a compound file's directory holds it: UTF-16LE.
QByteArray compoundFileName(std::string_view name)
{
    // Each ASCII character is followed by a zero byte, so "Book" becomes the eight bytes B, 0, o,
    // 0, o, 0, k, 0; every name passed here is plain ASCII.
    QByteArray bytes;
    for (const char c : name) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// The directory is not parsed: the stream names are searched for anywhere in the file's bytes.
// EncryptedPackage is looked for first, so a file that holds it is reported as password-protected
// whatever else it holds.
Problem problemOfCompoundFile(const QByteArray &bytes)
{
    if (bytes.contains(compoundFileName("EncryptedPackage")))
        return Problem::PasswordProtected;
    if (bytes.contains(compoundFileName("Workbook")) || bytes.contains(compoundFileName("Book")))
        return Problem::OldExcelWorkbook;
    return Problem::NotAWorkbook; // a Word 97 document, say
}

} // namespace

QString problemText(Problem problem)
{
    switch (problem) {
    case Problem::None:
        break;
    case Problem::NotAWorkbook:
        return u"Это не книга Excel (XLSX) и не таблица LibreOffice (ODS)."_s;
    case Problem::OldExcelWorkbook:
        return u"Это книга старого формата Excel 97–2003 (XLS). Откройте её в LibreOffice Calc или Excel "
               u"и сохраните как XLSX или ODS."_s;
    case Problem::PasswordProtected:
        return u"Книга защищена паролем. Откройте её в LibreOffice Calc или Excel, снимите пароль "
               u"и сохраните книгу снова."_s;
    case Problem::Damaged:
        return u"Книга повреждена: её не удаётся прочитать."_s;
    case Problem::TooLarge:
        return u"Книга слишком велика: в ней больше данных, чем помещается в таблицу."_s;
    }
    return {};
}

Workbook::Workbook(Format format, SheetsRead read)
    : m_format(format)
    , m_read(std::move(read))
{
    // Sheets read before a problem are dropped, so sheetNames() and sheetCount() give none
    // whenever problem() is not None.
    if (m_read.problem != Problem::None)
        m_read.sheets.clear();
}

Workbook Workbook::read(const QByteArray &bytes)
{
    // At most the first eight bytes are compared. A file shorter than four bytes, an empty one
    // included, matches neither signature and is NotAWorkbook.
    const std::string_view head(bytes.constData(), static_cast<std::size_t>(std::min<qsizetype>(bytes.size(), 8)));
    if (head == compoundFileSignature)
        return Workbook(Format::Unknown, {problemOfCompoundFile(bytes), {}});
    if (!head.starts_with(zipSignature) && !head.starts_with(emptyZipSignature))
        return Workbook(Format::Unknown, {Problem::NotAWorkbook, {}});
    ZipParts parts(bytes);
    if (!parts.isOpen())
        return Workbook(Format::Unknown, {Problem::Damaged, {}});
    // Any other archive goes to the XLSX reader; when that reader finds no workbook in it, the
    // format stays Unknown.
    if (isOds(parts))
        return Workbook(Format::Ods, readOds(parts));
    SheetsRead xlsx = readXlsx(parts);
    return Workbook(xlsx.problem == Problem::NotAWorkbook ? Format::Unknown : Format::Xlsx, std::move(xlsx));
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const NamedSheet &sheet : m_read.sheets)
        names.append(sheet.name);
    return names;
}

} // namespace tarmelon::workbook
