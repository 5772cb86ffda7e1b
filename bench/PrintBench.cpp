// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintBench.h"

#include "BenchCatalogue.h"
#include "Measure.h"
#include "export/CellText.h"
#include "export/ListAsPdf.h"
#include "export/ListAsPrintout.h"
#include "export/ListPages.h"
#include "export/PageStyle.h"
#include "export/WrappedText.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// It holds the whole org table in memory as generated-record rows. The layout and the PDF writer
// can then read a shown list without any window.
class CatalogueRows : public tarmelon::ShownList
{
public:
    explicit CatalogueRows(const std::string &catalogueFile)
    {
        sqlite3 *db = nullptr;
        // The && skips the select when the open fails, so the read counts only if both succeed.
        // The handle is closed either way.
        const bool read = sqlite3_open_v2(catalogueFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
                          && sqlite3_exec(db, "select name, type, director, city, address, etn from org",
                                          &CatalogueRows::append, this, nullptr)
                                 == SQLITE_OK;
        sqlite3_close(db);
        if (!read) {
            std::fprintf(stderr, "print: cannot read %s\n", catalogueFile.c_str());
            std::exit(1);
        }
    }

    QStringList headings() const override { return tarmelon::orgColumnHeadings(); }
    qint64 rowCount() const override { return static_cast<qint64>(m_rows.size()); }
    // The index is not checked here; callers keep it within 0 to rowCount() - 1.
    Row row(qint64 index) const override { return rowOf(m_rows[static_cast<std::size_t>(index)]); }

private:
    static int append(void *self, int count, char **values, char **)
    {
        BenchRecord cells;
        // At most ColumnCount values are copied, with a NULL stored as an empty string. Cells
        // beyond the columns returned stay empty.
        for (int column = 0; column < count && column < ColumnCount; ++column)
            cells[static_cast<std::size_t>(column)] = values[column] ? values[column] : "";
        static_cast<CatalogueRows *>(self)->m_rows.push_back(std::move(cells));
        return 0;
    }

    std::vector<BenchRecord> m_rows;
};

// A million rows make some fifty thousand pages and minutes of writing; the
// PDF of a hundred thousand tells as much.
constexpr qint64 largestPdf = 100000;

struct PrintFigures
{
    double readSeconds = 0;
    double shapedSeconds = 0;
    double layoutSeconds = 0;
    int pages = 0;
    double pdfSeconds = -1; // not written
    double pdfMb = -1;
};

// Four passes are timed in order: reading every cell, shaping every cell, laying out the pages,
// and, for lists up to largestPdf, writing the PDF.
PrintFigures measure(const CatalogueRows &list, const std::string &pdfPath)
{
    PrintFigures figures;
    // The writer draws into an in-memory buffer. The layout thus gets a PDF page and device
    // without writing a file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    tarmelon::useListPageLayout(writer);

    // Every cell read as text once: the least any layout does.
    double start = now();
    qsizetype letters = 0;
    for (qint64 row = 0; row < list.rowCount(); ++row)
        for (const std::string_view cell : list.row(row))
            letters += tarmelon::cellText(cell).size();
    figures.readSeconds = now() - start;
    // Every cell measured once as shaped text: what the layout spares itself
    // wherever the letters' widths tell enough.
    const tarmelon::DeviceFont body(tarmelon::pagestyle::bodyFont(), writer);
    start = now();
    qreal width = 0;
    for (qint64 row = 0; row < list.rowCount(); ++row)
        for (const std::string_view cell : list.row(row))
            width += body.metrics.horizontalAdvance(tarmelon::cellText(cell));
    figures.shapedSeconds = now() - start;
    // Neither total can be negative. Testing them keeps both loops' results in use, so neither
    // loop's work can be dropped as unused.
    if (letters < 0 || width < 0)
        std::exit(1);

    tarmelon::ListPages pages(list, u"Все организации"_s);
    start = now();
    // The page count printed comes from this layout pass, not from the PDF written afterwards.
    pages.layOut(writer);
    figures.layoutSeconds = now() - start;
    figures.pages = pages.pageCount();

    // Larger lists stop here with pdfSeconds and pdfMb still at -1, which the printed line then
    // leaves out. A million rows stop here, for example.
    if (list.rowCount() > largestPdf)
        return figures;
    const QString path = QString::fromStdString(pdfPath);
    start = now();
    const tarmelon::ExportResult written = tarmelon::writeListAsPdf(list, u"Все организации"_s, QDate::currentDate(),
                                                                    path);
    figures.pdfSeconds = now() - start;
    if (!written.ok) {
        std::fprintf(stderr, "print: %s\n", written.errorText.toUtf8().constData());
        std::exit(1);
    }
    // The size is in megabytes, so 5242880 bytes gives 5.0. The file is removed right after.
    figures.pdfMb = static_cast<double>(QFile(path).size()) / (1024.0 * 1024.0);
    QFile::remove(path);
    return figures;
}

} // namespace

void runPrintBench(const std::string &dataFolder, const std::vector<int> &sizes)
{
    for (const int records : sizes) {
        const std::string home = ensureCatalogue(dataFolder, {records});
        // The figures are printed inside the child, since it can return only seconds. The returned
        // 0.0 and the peak memory are not used.
        inChildProcess([&] {
            int argc = 1;
            char name[] = "tarmelon_bench";
            char *argv[] = {name, nullptr};
            // The GUI application lives only in this child, so fonts and the PDF writer have one
            // while nothing of it reaches the next size.
            QGuiApplication application(argc, argv);
            const CatalogueRows list(home + "/database.db");
            const PrintFigures figures = measure(list, home + "/list.pdf");
            // The ratio is layout time over plain reading. For example, 6.0 s against 0.5 s prints
            // ratio=12.00.
            std::printf("print N=%d read_s=%.3f shaped_s=%.3f layout_s=%.3f ratio=%.2f pages=%d", records,
                        figures.readSeconds, figures.shapedSeconds, figures.layoutSeconds,
                        figures.layoutSeconds / figures.readSeconds, figures.pages);
            if (figures.pdfSeconds >= 0)
                std::printf(" pdf_s=%.3f pdf_mb=%.1f", figures.pdfSeconds, figures.pdfMb);
            std::printf("\n");
            std::fflush(stdout);
            return 0.0;
        });
    }
}
