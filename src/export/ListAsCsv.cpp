// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ListAsCsv.h"

#include "core/Csv.h"
#include "export/FileErrorText.h"
#include "export/ReplacingFile.h"

#include <QFile>

#include <cerrno>
#include <string>
#include <vector>

namespace tarmelon {

namespace {

// Written out in pieces of about this size: one buffer of a whole large list
// would cost its size again in memory and time to grow.
constexpr std::size_t FlushBytes = 1 << 20;
// Progress is asked after each thousandth row and once at the end: 2500 rows are reported at 0,
// 1000, 2000 and 2500.
constexpr qint64 RowsBetweenProgress = 1000;

class CsvFile
{
public:
    explicit CsvFile(QFile &file)
        : m_file(file)
    {
        // A quarter more than the flush size is reserved, so the record that crosses the threshold
        // usually fits without the buffer growing again.
        m_buffer.reserve(FlushBytes + FlushBytes / 4);
        m_buffer.append(csv::byteOrderMark);
    }

    void append(std::span<const std::string_view> fields) { csv::appendRecord(m_buffer, fields); }

    // Writes what is buffered once there is enough of it, or all of it.
    bool flush(bool all)
    {
        if (m_buffer.empty() || (!all && m_buffer.size() < FlushBytes))
            return true;
        // errno is cleared so that a failed write is reported by its own error, not by one left
        // over from earlier.
        errno = 0;
        const qint64 size = static_cast<qint64>(m_buffer.size());
        // A short write counts as a failure, and the buffer is kept as it was.
        if (m_file.write(m_buffer.data(), size) != size)
            return false;
        m_buffer.clear();
        return true;
    }

private:
    QFile &m_file;
    std::string m_buffer;
};

ExportResult writeFailed()
{
    return ExportResult::failed(fileErrorText(errno));
}

} // namespace

ExportResult writeListAsCsv(const ShownList &list, const QString &path, const Progress &progress)
{
    const qint64 rows = list.rowCount();
    if (progress && !progress(0, rows))
        return ExportResult::stopped();
    // Every write goes to the temporary file; the file at path changes only at commit, so each
    // early return leaves it as it was.
    ReplacingFile replacing(path);
    if (!replacing.create())
        return ExportResult::failed(replacing.errorText());
    QFile file(replacing.temporaryPath());
    errno = 0;
    // Unbuffered, because CsvFile already gathers megabyte pieces, and a second buffer in QFile
    // would only copy them again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return writeFailed();

    CsvFile csv(file);
    std::vector<std::string> headingBytes;
    // The headings become UTF-8 bytes, held in headingBytes so the views passed to append stay
    // valid.
    for (const QString &heading : list.headings())
        headingBytes.push_back(heading.toStdString());
    std::vector<std::string_view> headings(headingBytes.begin(), headingBytes.end());
    csv.append(headings);
    for (qint64 index = 0; index < rows; ++index) {
        const ShownList::Row row = list.row(index);
        csv.append(row);
        if (!csv.flush(false))
            return writeFailed();
        if (progress && (index + 1) % RowsBetweenProgress == 0 && !progress(index + 1, rows))
            return ExportResult::stopped();
    }
    if (!csv.flush(true))
        return writeFailed();
    // The file is closed before the last progress question and before commit, so the temporary
    // file is complete by the time it takes the place of the old one.
    file.close();
    if (progress && !progress(rows, rows))
        return ExportResult::stopped();
    if (!replacing.commit())
        return ExportResult::failed(replacing.errorText());
    return ExportResult::written();
}

} // namespace tarmelon
