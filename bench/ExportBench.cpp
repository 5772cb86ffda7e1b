// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportBench.h"

#include "BenchApplication.h"
#include "BenchCatalogue.h"
#include "Measure.h"
#include "export/ListAsCsv.h"
#include "export/ListAsXlsx.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/windows/Unit1.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

enum class Format { Csv, Xlsx };

// The program's main window as it starts on the catalogue: every record in
// its list, the tree built. Run inside a measured child.
template<typename Work>
double withTheListShown(const std::string &home, Work &&work)
{
    // The application is made first and lives until the work returns. The window and its full list
    // therefore stay in memory throughout the measured work.
    const BenchApplication application(home);
    TForm1 form;
    form.FormCreate();
    return work(form.resultList()->asShownList());
}

// The seconds of a shell command, run to its end.
double secondsOf(const std::string &command)
{
    // The time includes starting the shell. A nonzero exit status from the command ends the bench
    // with status 1.
    const double start = now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "export: %s failed\n", command.c_str());
        std::exit(1);
    }
    return now() - start;
}

} // namespace

void runExportBench(const std::string &dataFolder, const std::vector<int> &sizes)
{
    for (const int records : sizes) {
        // Only the record count is given, so cities and types take their defaults of 300 and 40.
        const std::string home = ensureCatalogue(dataFolder, {records});
        const std::string catalogue = home + "/database.db";
        // Each figure comes from a child of its own, so the scan, the shown list and each export
        // start from fresh memory.
        const Measured raw = inChildProcess([&] { return rawScanSeconds(catalogue); });
        // This work returns zero at once. The child's peak memory is the window holding its list,
        // and it is subtracted from the export's peak below as extra_mb.
        const Measured listed = inChildProcess(
            [&] { return withTheListShown(home, [](const auto &) { return 0.0; }); });
        for (const Format format : {Format::Csv, Format::Xlsx}) {
            const std::string file = home + (format == Format::Csv ? "/list.csv" : "/list.xlsx");
            const Measured exported = inChildProcess([&] {
                return withTheListShown(home, [&](const tarmelon::ShownList &list) {
                    const QString path = QString::fromStdString(file);
                    // Progress reports are ignored; the callback only returns true.
                    const auto going = [](qint64, qint64) { return true; };
                    // Only the write is timed. Building the window beforehand falls outside the
                    // figure, though its memory counts in the child's peak.
                    const double start = now();
                    const tarmelon::ExportResult result = format == Format::Csv
                                                              ? tarmelon::writeListAsCsv(list, path, going)
                                                              : tarmelon::writeListAsXlsx(list, path, going);
                    const double seconds = now() - start;
                    if (!result.ok) {
                        std::fprintf(stderr, "export: %s\n", result.errorText.toUtf8().constData());
                        std::exit(1);
                    }
                    return seconds;
                });
            });
            // The written file is removed at once, so nothing stays in the catalogue's folder
            // between formats.
            std::filesystem::remove(file);
            // The ratio sets the export against the raw scan of the same rows. For example, a 1.2
            // s export against a 0.4 s scan prints ratio=3.00.
            std::printf("export N=%d fmt=%s raw_s=%.3f export_s=%.3f ratio=%.2f list_peak_mb=%.1f "
                        "export_peak_mb=%.1f extra_mb=%.1f",
                        records, format == Format::Csv ? "csv" : "xlsx", raw.seconds, exported.seconds,
                        exported.seconds / raw.seconds, listed.peakMb, exported.peakMb,
                        exported.peakMb - listed.peakMb);
            if (format == Format::Csv) {
                // The command-line tool writes the same six columns of every
                // record from the file; the program writes from its list.
                const std::string cliFile = home + "/list-cli.csv";
                // The paths are wrapped in single quotes for the shell. The measured time also
                // covers starting sqlite3 and opening the file.
                const double cli = secondsOf("sqlite3 -csv '" + catalogue
                                             + "' 'select name, type, director, city, address, etn from org;' > '"
                                             + cliFile + "'");
                std::filesystem::remove(cliFile);
                std::printf(" cli_s=%.3f cli_ratio=%.2f", cli, exported.seconds / cli);
            }
            std::printf("\n");
            // Each line is flushed as soon as it ends, so results show while later sizes still
            // run.
            std::fflush(stdout);
        }
    }
}
