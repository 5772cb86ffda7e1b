// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbookBench.h"

#include "BenchCatalogue.h"
#include "ImportBench.h"
#include "Measure.h"
#include "core/Csv.h"
#include "core/OrgTable.h"
#include "core/ShownList.h"
#include "core/WholeFile.h"
#include "core/Workbook.h"
#include "export/ListAsXlsx.h"

#include <QString>

#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace {

// Reports the step and the reason, then ends the whole bench with status 1, so no figure is
// printed after a failed step; being noreturn, it can end lambdas and value-returning functions
// without a return.
[[noreturn]] void stop(const char *what, const std::string &why)
{
    std::fprintf(stderr, "workbook bench: %s: %s\n", what, why.c_str());
    std::exit(1);
}

// A ShownList over records generated by forEachRecord and held in memory, so the XLSX writer and
// the ODS writer read the very same rows.
class RecordList : public tarmelon::ShownList
{
public:
    explicit RecordList(int records)
    {
        forEachRecord({records}, [this](const BenchRecord &record) { m_records.push_back(record); });
    }
    QStringList headings() const override { return tarmelon::orgColumnHeadings(); }
    qint64 rowCount() const override { return static_cast<qint64>(m_records.size()); }
    // The index is not checked: callers keep it from zero to below rowCount.
    Row row(qint64 index) const override { return rowOf(m_records[static_cast<std::size_t>(index)]); }

private:
    std::vector<BenchRecord> m_records;
};

// Escapes the four characters that would break element text or a quoted attribute; all other
// bytes, apostrophes included, pass unchanged, so "A&B" becomes "A&amp;B".
void appendEscaped(std::string &xml, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '<':
            xml += "&lt;";
            break;
        case '>':
            xml += "&gt;";
            break;
        case '&':
            xml += "&amp;";
            break;
        case '"':
            xml += "&quot;";
            break;
        default:
            xml += c;
        }
    }
}

// Every cell is written with the string value type, so even digits read back as text.
void appendOdsRow(std::string &xml, const tarmelon::ShownList::Row &cells)
{
    xml += "<table:table-row>";
    for (const std::string_view cell : cells) {
        xml += R"(<table:table-cell office:value-type="string" calcext:value-type="string"><text:p>)";
        appendEscaped(xml, cell);
        xml += "</text:p></table:table-cell>";
    }
    xml += "</table:table-row>";
}

// An ODS as LibreOffice writes one of text cells: the mimetype first and
// stored, the content deflated.
void writeOds(const RecordList &list, const std::string &file)
{
    // The whole content.xml is built in memory first; for N rows it grows with every cell of every
    // row.
    std::string content =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
        R"(xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" )"
        R"(office:version="1.3"><office:body><office:spreadsheet><table:table table:name="Организации">)"
        R"(<table:table-column table:number-columns-repeated="6"/>)";
    // The headings are kept as std::string in a vector that lives on, so the views handed to
    // appendOdsRow stay valid; the heading row takes exactly the first six, matching the six
    // columns declared above.
    std::vector<std::string> headings;
    for (const QString &heading : list.headings())
        headings.push_back(heading.toStdString());
    appendOdsRow(content, {headings[0], headings[1], headings[2], headings[3], headings[4], headings[5]});
    for (qint64 index = 0; index < list.rowCount(); ++index)
        appendOdsRow(content, list.row(index));
    content += "</table:table></office:spreadsheet></office:body></office:document-content>";
    const std::string mimetype = "application/vnd.oasis.opendocument.spreadsheet";

    // Any file left by an earlier run is deleted first, so the archive is made anew.
    std::filesystem::remove(file);
    int error = 0;
    zip_t *archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        stop("ods", "cannot create " + file);
    // zip_source_buffer does not take the bytes, and libzip reads them only when the archive is
    // closed, so mimetype and content must outlive zip_close; both live until this function
    // returns.
    const auto add = [&](const char *name, const std::string &bytes, bool stored) {
        zip_source_t *source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        // A failed source gives index -1 and so takes the same stop as a failed add.
        const zip_int64_t index = source ? zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0)
            stop("ods", zip_strerror(archive));
        if (stored)
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    };
    // The mimetype entry is added first and stored uncompressed, as ODF requires of an ODS
    // package; the content goes in deflated.
    add("mimetype", mimetype, true);
    add("content.xml", content, false);
    // The archive is written out only on close, so errors of writing show here.
    if (zip_close(archive) != 0)
        stop("ods", zip_strerror(archive));
}

// Reads the file whole and every field of every record, as the import's check
// does; returns the seconds taken.
double csvReadingSeconds(const std::string &file, qint64 rows)
{
    // The clock starts before the file is read, so reading it counts along with parsing.
    const double start = now();
    tarmelon::WholeFile whole;
    if (!whole.read(QString::fromStdString(file)))
        stop("csv", whole.errorString().toStdString());
    std::optional<QByteArray> text = tarmelon::csv::utf8TextOfFile(whole.bytes());
    if (!text)
        stop("csv", "the file is marked UTF-8 but is not");
    tarmelon::csv::Reader reader(std::move(*text));
    tarmelon::csv::Record record;
    qint64 read = 0;
    std::size_t bytes = 0;
    // Each field's size is summed so that every record is fully read; a sum of zero shows that
    // nothing came through.
    for (; reader.next(record); ++read) {
        for (const std::string_view field : record.fields)
            bytes += field.size();
    }
    const double seconds = now() - start;
    // One more record than rows because of the heading line: N=10000 expects 10001 records.
    if (read != rows + 1 || bytes == 0)
        stop("csv", std::to_string(read) + " records read");
    return seconds;
}

// Reads the workbook whole, as the CSV check does, and walks every cell of its one sheet; returns
// the seconds taken.
double workbookReadingSeconds(const std::string &file, qint64 rows)
{
    const double start = now();
    tarmelon::WholeFile whole;
    if (!whole.read(QString::fromStdString(file)))
        stop("workbook", whole.errorString().toStdString());
    const tarmelon::workbook::Workbook workbook = tarmelon::workbook::Workbook::read(whole.bytes());
    // Any problem, or any sheet count but one, ends the bench, since the rows checked below are
    // those of sheet 0 alone.
    if (workbook.problem() != tarmelon::workbook::Problem::None || workbook.sheetCount() != 1)
        stop("workbook", tarmelon::workbook::problemText(workbook.problem()).toStdString());
    tarmelon::workbook::SheetReader reader(workbook.sheet(0));
    tarmelon::workbook::Row row;
    qint64 read = 0;
    std::size_t bytes = 0;
    for (; reader.next(row); ++read) {
        for (const std::string_view cell : row.cells)
            bytes += cell.size();
    }
    const double seconds = now() - start;
    // As with CSV, the heading row makes rows + 1.
    if (read != rows + 1 || bytes == 0)
        stop("workbook", file + ": " + std::to_string(read) + " rows read");
    return seconds;
}

} // namespace

void runWorkbookBench(const std::string &dataFolder, const std::vector<int> &sizes)
{
    for (const int records : sizes) {
        // One folder per size, e.g. workbook-n10000, holding the three files and the import's
        // database.
        const std::string home = dataFolder + "/workbook-n" + std::to_string(records);
        std::filesystem::create_directories(home);
        const std::string csvFile = home + "/rows.csv";
        const std::string xlsxFile = home + "/rows.xlsx";
        const std::string odsFile = home + "/rows.ods";
        {
            const RecordList list(records);
            writeCsvFile(csvFile, records);
            writeOds(list, odsFile);
            if (const tarmelon::ExportResult saved = tarmelon::writeListAsXlsx(list, QString::fromStdString(xlsxFile));
                !saved.ok)
                stop("xlsx", saved.errorText.toStdString());
        }
        // The CSV figures are measured again for each format, so every printed line compares
        // figures taken in the same alternating turns.
        for (const auto &[format, file] : {std::pair{"xlsx", xlsxFile}, std::pair{"ods", odsFile}}) {
            Measured csv = notMeasured;
            Measured csvImport = notMeasured;
            Measured workbook = notMeasured;
            for (int turn = 0; turn < turns; ++turn) {
                keepBest(csv, inChildProcess([&] { return csvReadingSeconds(csvFile, records); }));
                keepBest(csvImport,
                         inChildProcess([&] { return importSeconds(csvFile, home + "/import.db", records); }));
                keepBest(workbook, inChildProcess([&] { return workbookReadingSeconds(file, records); }));
            }
            // Ratios are workbook over CSV, and sizes in decimal megabytes: 3.2 s against 0.8 s
            // prints ratio=4.00.
            std::printf("workbook N=%d fmt=%s read_s=%.3f csv_read_s=%.3f ratio=%.2f csv_import_s=%.3f "
                        "import_ratio=%.2f read_peak_mb=%.1f csv_peak_mb=%.1f peak_ratio=%.2f file_mb=%.1f "
                        "csv_file_mb=%.1f\n",
                        records, format, workbook.seconds, csv.seconds, workbook.seconds / csv.seconds,
                        csvImport.seconds, workbook.seconds / csvImport.seconds, workbook.peakMb, csv.peakMb,
                        workbook.peakMb / csv.peakMb, static_cast<double>(std::filesystem::file_size(file)) / 1e6,
                        static_cast<double>(std::filesystem::file_size(csvFile)) / 1e6);
            std::fflush(stdout);

            // The whole import of the workbook, against that of the same rows from CSV.
            Measured workbookImport = notMeasured;
            // The workbook's full import is measured apart, after its reading, and set against the
            // CSV import figure kept from the turns above.
            for (int turn = 0; turn < turns; ++turn)
                keepBest(workbookImport,
                         inChildProcess([&] { return importSeconds(file, home + "/import.db", records); }));
            std::printf("import N=%d fmt=%s import_s=%.3f csv_import_s=%.3f ratio=%.2f import_peak_mb=%.1f "
                        "csv_import_peak_mb=%.1f peak_ratio=%.2f\n",
                        records, format, workbookImport.seconds, csvImport.seconds,
                        workbookImport.seconds / csvImport.seconds, workbookImport.peakMb, csvImport.peakMb,
                        workbookImport.peakMb / csvImport.peakMb);
            std::fflush(stdout);
        }
    }
}
