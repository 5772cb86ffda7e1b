// SPDX-License-Identifier: GPL-3.0-or-later
// CSV on any bytes, two ways.
//
// Read: a file has no text only when it starts with the byte-order mark; the
// reader takes any text without failing, moves forward with every record, and
// numbers the records' lines in order within the file's lines.
//
// Written and read back: the input, made well-formed UTF-8, is cut into
// fields at each byte 0x1F and the fields into records of a size the first
// byte picks; no field the writer makes starts with = (past tabs and CRs), and
// what it makes of them, read and unguarded, is exactly those records,
// whatever the fields hold.
#include "core/Csv.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace csv = tarmelon::csv;

namespace {

[[noreturn]] void fail(const char *what, const QByteArray &bytes)
{
    std::fprintf(stderr, "%s\ninput: %s\n", what, bytes.toHex(' ').constData());
    std::abort();
}

void readAnything(const QByteArray &bytes)
{
    const std::optional<QByteArray> utf8 = csv::utf8TextOfFile(bytes);
    if (!utf8) {
        if (!bytes.startsWith(csv::byteOrderMark.data()))
            fail("no text for a file without the byte-order mark", bytes);
        return;
    }
    const QByteArray &text = *utf8;
    csv::Reader reader(text);
    const char separator = reader.separator();
    if (separator != ';' && separator != ',' && separator != '\t')
        fail("a separator of none of the three", bytes);
    const qint64 lineEnds = text.count('\n') + text.count('\r') - text.count("\r\n");
    csv::Record record;
    qint64 lastLine = 0;
    qint64 lastPosition = reader.position();
    while (reader.next(record)) {
        if (reader.position() <= lastPosition || reader.position() > reader.size())
            fail("a record that did not move the reader forward", bytes);
        if (record.line <= lastLine || record.line > lineEnds + 1)
            fail("a record on a line out of order", bytes);
        if (record.fields.empty())
            fail("a record without fields", bytes);
        std::size_t length = 0;
        for (const std::string_view field : record.fields)
            length += field.size(); // every byte of every view is read under the sanitizer
        if (length > static_cast<std::size_t>(text.size()))
            fail("fields longer than the text", bytes);
        lastLine = record.line;
        lastPosition = reader.position();
    }
    if (reader.position() != reader.size())
        fail("the reader stopped before the end", bytes);
}

using Records = std::vector<std::vector<std::string>>;

Records recordsFrom(const QByteArray &bytes)
{
    Records records;
    if (bytes.isEmpty())
        return records;
    const std::size_t fieldsPerRecord = 1 + static_cast<unsigned char>(bytes[0]) % 7;
    const QByteArray text = QString::fromUtf8(bytes.sliced(1)).toUtf8();
    for (const QByteArray &field : text.split('\x1F')) {
        if (records.empty() || records.back().size() == fieldsPerRecord)
            records.emplace_back();
        records.back().emplace_back(field.constData(), static_cast<std::size_t>(field.size()));
    }
    return records;
}

void writeAndReadBack(const QByteArray &bytes)
{
    const Records records = recordsFrom(bytes);
    std::string file(csv::byteOrderMark);
    for (const std::vector<std::string> &record : records) {
        const std::vector<std::string_view> fields(record.begin(), record.end());
        csv::appendRecord(file, fields);
    }
    const std::optional<QByteArray> text = csv::utf8TextOfFile(
        QByteArray(file.data(), static_cast<qsizetype>(file.size())));
    if (!text)
        fail("the written file has no text", bytes);
    csv::Reader reader(*text);
    if (reader.separator() != csv::writtenSeparator)
        fail("the written file reads with another separator", bytes);
    Records read;
    csv::Record record;
    while (reader.next(record)) {
        if (record.problem != csv::RecordProblem::None)
            fail("a written record reads as malformed", bytes);
        std::vector<std::string> fields;
        for (const std::string_view field : record.fields) {
            const std::size_t first = field.find_first_not_of("\t\r");
            if (first != std::string_view::npos && field[first] == '=')
                fail("a written field a spreadsheet would run", bytes);
            fields.emplace_back(csv::unguard(field));
        }
        read.push_back(std::move(fields));
    }
    if (read != records)
        fail("the records read back differ from those written", bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    readAnything(bytes);
    writeAndReadBack(bytes);
    return 0;
}
