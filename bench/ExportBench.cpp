// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportBench.h"

#include "BenchCatalogue.h"
#include "Measure.h"

#include "core/Database.h"
#include "core/StatementTexts.h"
#include "export/ShownList.h"
#include "export/XlsxList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The catalogue's rows as the main window's list holds them: one string a row,
// its six shown values apart by a zero byte.
class LoadedList : public tarmelon::ShownList
{
public:
    QStringList headings() const override
    {
        return {u"Наименование"_s, u"Тип"_s, u"Председатель"_s, u"Город"_s, u"Адрес"_s, u"Народность"_s};
    }
    qint64 rowCount() const override { return static_cast<qint64>(m_rows.size()); }
    Row row(qint64 index) const override
    {
        std::string_view rest = m_rows[static_cast<std::size_t>(index)];
        Row row;
        for (std::string_view &value : row) {
            const std::size_t end = std::min(rest.find('\0'), rest.size());
            value = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        return row;
    }

    // Room for every row at once, so that the list's peak is its own size
    // rather than that of a vector moving as it grows.
    static int reserve(void *self, int, char **values, char **)
    {
        static_cast<LoadedList *>(self)->m_rows.reserve(std::strtoull(values[0], nullptr, 10));
        return 0;
    }
    // The engine's row callback: the record's id, then its six shown values.
    static int append(void *self, int count, char **values, char **)
    {
        std::string row;
        for (int column = 1; column <= ColumnCount; ++column) {
            if (column > 1)
                row.push_back('\0');
            if (column < count && values[column] != nullptr)
                row += values[column];
        }
        static_cast<LoadedList *>(self)->m_rows.push_back(std::move(row));
        return 0;
    }

private:
    std::vector<std::string> m_rows;
};

LoadedList loadShownList(const std::string &catalogueFile)
{
    tarmelon::Database db;
    LoadedList list;
    tarmelon::Database::Result result = db.open(QString::fromStdString(catalogueFile));
    if (result.ok())
        result = db.exec("select count(*) from org;", &LoadedList::reserve, &list);
    if (result.ok())
        result = db.exec(tarmelon::statements::selectAll(), &LoadedList::append, &list);
    if (!result.ok()) {
        std::fprintf(stderr, "export: %s\n", result.errorText.toUtf8().constData());
        std::exit(1);
    }
    return list;
}

} // namespace

void runExportBench(const std::string &dataFolder, const std::vector<int> &sizes)
{
    for (const int records : sizes) {
        const std::string home = ensureCatalogue(dataFolder, {records});
        const std::string catalogue = home + "/database.db";
        const std::string workbook = home + "/list.xlsx";
        const Measured raw = inChildProcess([&] { return rawScanSeconds(catalogue); });
        const Measured loaded = inChildProcess([&] {
            loadShownList(catalogue);
            return 0.0;
        });
        const Measured exported = inChildProcess([&] {
            const LoadedList list = loadShownList(catalogue);
            const double start = now();
            const tarmelon::ExportResult result = tarmelon::writeListAsXlsx(
                list, QString::fromStdString(workbook), [](qint64, qint64) { return true; });
            const double seconds = now() - start;
            if (!result.ok) {
                std::fprintf(stderr, "export: %s\n", result.errorText.toUtf8().constData());
                std::exit(1);
            }
            return seconds;
        });
        std::filesystem::remove(workbook);
        std::printf("export N=%d fmt=xlsx raw_s=%.3f export_s=%.3f ratio=%.2f list_peak_mb=%.1f export_peak_mb=%.1f "
                    "extra_mb=%.1f\n",
                    records, raw.seconds, exported.seconds, exported.seconds / raw.seconds, loaded.peakMb,
                    exported.peakMb, exported.peakMb - loaded.peakMb);
        std::fflush(stdout);
    }
}
