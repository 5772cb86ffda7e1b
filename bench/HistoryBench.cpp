// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryBench.h"

#include "ImportBench.h"
#include "Measure.h"
#include "core/CatalogueImport.h"
#include "core/ChangeHistory.h"
#include "core/Csv.h"
#include "core/Database.h"
#include "core/Statement.h"
#include "core/StatementTexts.h"
#include "core/WholeFile.h"
#include "core/WriteTransaction.h"

#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// The import must find exactly Records new rows. VersionChecks calls are averaged into the time of
// one check.
constexpr int Records = 100000;
constexpr int VersionChecks = 100000;

// This ends the whole process. Inside a measured child, the nonzero status makes inChildProcess
// report the failure and exit as well.
[[noreturn]] void stop(const char *what, const QString &why)
{
    std::fprintf(stderr, "history bench: %s: %s\n", what, why.toUtf8().constData());
    std::exit(1);
}

// The rows of the checked file stored as the import stores them (every one:
// the generated file repeats none), but in the caller's transaction, which
// CatalogueImport::store cannot join yet: it opens a write transaction of its
// own.
qint64 storeRows(tarmelon::Database &db, const QByteArray &fileBytes)
{
    // This is the same bound insert text the import uses. It is prepared once and reset after each
    // row.
    const QByteArray insertText = tarmelon::statements::insertBound();
    tarmelon::Statement insert(db, tarmelon::bytesOf(insertText));
    tarmelon::csv::Reader reader(*tarmelon::csv::utf8TextOfFile(fileBytes));
    tarmelon::csv::Record record;
    // The first record holds the headings and is skipped; only the rows after it are stored.
    reader.next(record); // the headings, in the list's order
    qint64 rows = 0;
    while (reader.next(record)) {
        // Columns bind by position from 1 upward, so the file's column order must match the
        // insert's parameters.
        for (std::size_t column = 0; column < record.fields.size(); ++column)
            insert.bindText(static_cast<int>(column) + 1, tarmelon::csv::unguard(record.fields[column]));
        // Any result other than DONE stops the bench. The count returned is what the history step
        // records.
        if (insert.step() != SQLITE_DONE)
            stop("store", db.errorText());
        insert.reset();
        ++rows;
    }
    return rows;
}

// The file read, checked and stored in one write transaction; with the
// history, as a step of added records in that same transaction.
double importSeconds(tarmelon::Database &db, tarmelon::ChangeHistory &history, const std::string &csv)
{
    // The timed span covers reading, checking, storing and commit, so the runs with and without
    // history pay the same reading and checking.
    const double start = now();
    tarmelon::WholeFile file;
    if (!file.read(QString::fromStdString(csv)))
        stop("read", file.errorString());
    tarmelon::CatalogueImport import(file.bytes());
    const tarmelon::CatalogueImport::Check check = import.check(db);
    // Every generated row must be new. Any count other than Records stops the bench, since the two
    // runs must do the same work.
    if (!check.canStore() || check.rowsToAdd != Records)
        stop("check", check.headerProblem + check.databaseError);
    // The transaction opens before the step begins and the rows are stored. The history's record
    // of the import and the rows themselves are therefore committed together.
    tarmelon::WriteTransaction transaction(db);
    if (!transaction.isOpen())
        stop("begin", transaction.errorText());
    tarmelon::ChangeHistory::Step step = history.beginAddingRecords();
    const qint64 rows = storeRows(db, file.bytes());
    // The step is stored with kind Import, the file's name and the row count, still before the
    // commit.
    if (!step.store({tarmelon::StepKind::Import, QStringLiteral("rows.csv"), rows}))
        stop("step", step.errorText());
    if (!transaction.commit())
        stop("commit", transaction.errorText());
    return now() - start;
}

// Each run starts from an emptied catalogue. The keeping argument is the only thing that differs
// between the plain and the kept import.
double importInChild(const std::string &csv, const std::string &file, bool keeping)
{
    tarmelon::Database db;
    openEmptyCatalogue(db, file);
    tarmelon::ChangeHistory history(db, keeping);
    return importSeconds(db, history, csv);
}

double undoInChild(const std::string &csv, const std::string &file)
{
    tarmelon::Database db;
    openEmptyCatalogue(db, file);
    tarmelon::ChangeHistory history(db, true);
    // The import's own time is discarded. Only the undo that follows it, on the same history
    // object, is timed.
    importSeconds(db, history, csv);
    const double start = now();
    const tarmelon::HistoryMove undone = history.undo();
    if (!undone.ok)
        stop("undo", undone.errorText);
    return now() - start;
}

// The sum is read from the file the last kept turn left behind. It is opened read-only, and a
// fresh ChangeHistory lists the steps stored there.
qint64 historyBytes(const std::string &file)
{
    tarmelon::Database db;
    if (const auto opened = db.open(QString::fromStdString(file), tarmelon::Database::OpenMode::ReadOnly); !opened.ok())
        stop("open", opened.errorText);
    qint64 bytes = 0;
    for (const tarmelon::HistoryStep &step : tarmelon::ChangeHistory(db, true).steps())
        bytes += step.bytes;
    return bytes;
}

double versionCheckSeconds(const std::string &file)
{
    tarmelon::Database db;
    if (const auto opened = db.open(QString::fromStdString(file)); !opened.ok())
        stop("open", opened.errorText);
    const double start = now();
    // One call is too short to time alone, so many are run and averaged. Any result that tests
    // false stops the bench.
    for (int check = 0; check < VersionChecks; ++check) {
        if (!db.dataVersion())
            stop("data_version", db.errorText());
    }
    // This gives the mean seconds per check. For example, 0.2 s over 100000 checks is 2
    // microseconds each, printed as check_us=2.00.
    return (now() - start) / VersionChecks;
}

} // namespace

void runHistoryBench(const std::string &dataFolder)
{
    // The shape here is fixed: one folder for Records rows, whose CSV is rewritten on every run.
    const std::string home = dataFolder + "/history-n" + std::to_string(Records);
    std::filesystem::create_directories(home);
    const std::string csv = home + "/rows.csv";
    writeCsvFile(csv, Records);
    const std::string plainFile = home + "/plain.db";
    const std::string keptFile = home + "/kept.db";
    const std::string undoFile = home + "/undo.db";
    // Each figure starts at infinite seconds, so the first turn always replaces it.
    Measured plain = notMeasured;
    Measured kept = notMeasured;
    Measured undone = notMeasured;
    // The three runs alternate within each turn so they meet the same load; the best over all
    // turns is kept.
    for (int turn = 0; turn < turns; ++turn) {
        keepBest(plain, inChildProcess([&] { return importInChild(csv, plainFile, false); }));
        keepBest(kept, inChildProcess([&] { return importInChild(csv, keptFile, true); }));
        keepBest(undone, inChildProcess([&] { return undoInChild(csv, undoFile); }));
    }
    // A ratio above 1 is what the history adds. For example, 2.4 s kept against 2.0 s plain prints
    // ratio=1.20.
    std::printf("import N=%d history=on history_s=%.3f plain_s=%.3f ratio=%.2f history_bytes=%lld\n", Records,
                kept.seconds, plain.seconds, kept.seconds / plain.seconds, historyBytes(keptFile));
    std::printf("undo N=%d undo_s=%.3f import_s=%.3f ratio=%.2f\n", Records, undone.seconds, kept.seconds,
                undone.seconds / kept.seconds);
    // A second passes between two checks while the window is shown.
    const double check = inChildProcess([&] { return versionCheckSeconds(keptFile); }).seconds;
    // share_of_a_second prints the same seconds again, read as a part of the one-second wait
    // between checks.
    std::printf("data_version checks=%d check_us=%.2f share_of_a_second=%.6f\n", VersionChecks, check * 1e6, check);
    std::fflush(stdout);
}
