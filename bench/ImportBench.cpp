// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportBench.h"

#include "BenchCatalogue.h"
#include "Measure.h"
#include "core/CatalogueImport.h"
#include "core/Csv.h"
#include "core/Database.h"
#include "core/OrgTable.h"
#include "core/Statement.h"
#include "core/StatementTexts.h"
#include "core/WholeFile.h"

#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void stop(const char *what, const QString &why)
{
    // This reports which step failed and why, then ends the process with status 1.
    std::fprintf(stderr, "import bench: %s: %s\n", what, why.toUtf8().constData());
    std::exit(1);
}

} // namespace

void openEmptyCatalogue(tarmelon::Database &db, const std::string &file)
{
    // Any earlier file is deleted first, so each run stores into an empty org table. A failure to
    // open or create the table ends the process.
    std::filesystem::remove(file);
    if (const auto opened = db.open(QString::fromStdString(file)); !opened.ok())
        stop("open", opened.errorText);
    if (const auto made = db.exec(tarmelon::statements::createOrgTable(), nullptr, nullptr); !made.ok())
        stop("create org", made.errorText);
}

void writeCsvFile(const std::string &file, int records)
{
    // The whole file is built in memory and written in one go: the byte order mark, then the
    // headings row, then every generated row.
    std::string buffer(tarmelon::csv::byteOrderMark);
    std::vector<std::string> headings;
    for (const QString &heading : tarmelon::orgColumnHeadings())
        headings.push_back(heading.toStdString());
    // The views point into the strings held by headings, which outlive them until the end of this
    // function.
    const std::vector<std::string_view> headingViews(headings.begin(), headings.end());
    tarmelon::csv::appendRecord(buffer, headingViews);
    // These are the same seeded records, so the rows match, one for one, the catalogue
    // ensureCatalogue makes for the same count.
    forEachRecord({records}, [&](const BenchRecord &record) { tarmelon::csv::appendRecord(buffer, rowOf(record)); });
    // The file is written in binary, so the bytes reach it unchanged. The temporary stream closes
    // at the end of this statement.
    std::ofstream(file, std::ios::binary).write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
}

double importSeconds(const std::string &spreadsheet, const std::string &catalogueFile, int records)
{
    tarmelon::Database db;
    openEmptyCatalogue(db, catalogueFile);
    // Opening the empty catalogue falls outside the timed span; everything from reading the file
    // onward is inside it.
    const double start = now();
    // Read whole, as the program reads the file it imports.
    tarmelon::WholeFile file;
    if (!file.read(QString::fromStdString(spreadsheet)))
        stop("read", file.errorString());
    tarmelon::CatalogueImport import(file.bytes(), QString::fromStdString(spreadsheet));
    const tarmelon::CatalogueImport::Check check = import.check(db);
    if (!check.canStore())
        stop("check", check.fileProblem + check.headerProblem + check.databaseError);
    const tarmelon::CatalogueImport::StoreResult stored = import.store(db);
    if (!stored.ok)
        stop("store", stored.errorText);
    // A store that succeeds but adds any other count than records stops the bench, as the
    // comparison assumes equal work.
    if (stored.rowsAdded != records)
        stop("store", QString::number(stored.rowsAdded) + u" rows stored"_s);
    return now() - start;
}

namespace {

double bareInsertSeconds(int records, const std::string &catalogueFile)
{
    // The rows are generated into memory before timing. The figure then covers only the
    // transaction, the inserts and the commit.
    std::vector<BenchRecord> rows;
    rows.reserve(static_cast<std::size_t>(records));
    forEachRecord({records}, [&](const BenchRecord &record) { rows.push_back(record); });
    tarmelon::Database db;
    openEmptyCatalogue(db, catalogueFile);

    const double start = now();
    // All inserts share one transaction, opened here and committed after the loop.
    db.exec(tarmelon::statements::beginWriting(), nullptr, nullptr);
    const QByteArray insertText = tarmelon::statements::insertBound();
    tarmelon::Statement insert(db, tarmelon::bytesOf(insertText));
    for (const BenchRecord &row : rows) {
        for (int column = 0; column < 6; ++column)
            insert.bindText(column + 1, row[static_cast<std::size_t>(column)]);
        if (insert.step() != SQLITE_DONE)
            stop("bare insert", QString::fromUtf8(sqlite3_errmsg(db.handle())));
        insert.reset();
    }
    if (const auto committed = db.exec(tarmelon::statements::commit(), nullptr, nullptr); !committed.ok())
        stop("bare commit", committed.errorText);
    return now() - start;
}

} // namespace

void runImportBench(const std::string &dataFolder, const std::vector<int> &sizes)
{
    for (const int records : sizes) {
        // Each size gets its own folder. Its CSV is written again on every run, in the parent,
        // before any child starts.
        const std::string home = dataFolder + "/import-n" + std::to_string(records);
        std::filesystem::create_directories(home);
        const std::string csvFile = home + "/rows.csv";
        writeCsvFile(csvFile, records);
        Measured bare = notMeasured;
        Measured imported = notMeasured;
        // The bare loop and the import alternate within each turn. Each child empties its own file
        // first through openEmptyCatalogue.
        for (int turn = 0; turn < turns; ++turn) {
            keepBest(bare, inChildProcess([&] { return bareInsertSeconds(records, home + "/bare.db"); }));
            keepBest(imported, inChildProcess([&] { return importSeconds(csvFile, home + "/import.db", records); }));
        }
        // The ratio is the import's time over the bare loop's. For example, 3.0 s against 1.5 s
        // prints ratio=2.00.
        std::printf("import N=%d import_s=%.3f bare_s=%.3f ratio=%.2f import_peak_mb=%.1f bare_peak_mb=%.1f\n", records,
                    imported.seconds, bare.seconds, imported.seconds / bare.seconds, imported.peakMb, bare.peakMb);
        std::fflush(stdout);
    }
}
