// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryBench.h"

#include "ImportBench.h"
#include "Measure.h"

#include "core/CatalogueImport.h"
#include "core/ChangeHistory.h"
#include "core/Database.h"
#include "core/WholeFile.h"
#include "core/WriteTransaction.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int Records = 100000;
constexpr int VersionChecks = 100000;

[[noreturn]] void stop(const char *what, const QString &why)
{
    std::fprintf(stderr, "history bench: %s: %s\n", what, why.toUtf8().constData());
    std::exit(1);
}

// The file read, checked and stored by the program's import. With the
// history the import is a step. The import opens a write transaction of its
// own, which a step's cannot hold until the import is made a step; here the
// step is kept in a transaction right after the import's, which costs one
// commit more than the import made a step will.
double importSeconds(tarmelon::Database &db, tarmelon::ChangeHistory &history, const std::string &csv)
{
    const double start = now();
    tarmelon::WholeFile file;
    if (!file.read(QString::fromStdString(csv)))
        stop("read", file.errorString());
    tarmelon::CatalogueImport import(file.bytes());
    tarmelon::ChangeHistory::Step step = history.beginStep();
    const tarmelon::CatalogueImport::Check check = import.check(db);
    if (!check.canStore())
        stop("check", check.headerProblem + check.databaseError);
    const tarmelon::CatalogueImport::StoreResult stored = import.store(db);
    if (!stored.ok || stored.rowsAdded != Records)
        stop("store", stored.errorText);
    tarmelon::WriteTransaction transaction(db);
    if (!transaction.isOpen())
        stop("begin", transaction.errorText());
    if (!step.store({tarmelon::StepKind::Import, QStringLiteral("rows.csv"), stored.rowsAdded}))
        stop("step", step.errorText());
    if (!transaction.commit())
        stop("commit", transaction.errorText());
    return now() - start;
}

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
    importSeconds(db, history, csv);
    const double start = now();
    const tarmelon::HistoryMove undone = history.undo();
    if (!undone.ok)
        stop("undo", undone.errorText);
    return now() - start;
}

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
    for (int check = 0; check < VersionChecks; ++check) {
        if (!db.dataVersion())
            stop("data_version", db.errorText());
    }
    return (now() - start) / VersionChecks;
}

} // namespace

void runHistoryBench(const std::string &dataFolder)
{
    const std::string home = dataFolder + "/history-n" + std::to_string(Records);
    std::filesystem::create_directories(home);
    const std::string csv = home + "/rows.csv";
    writeCsvFile(csv, Records);
    const std::string plainFile = home + "/plain.db";
    const std::string keptFile = home + "/kept.db";
    const std::string undoFile = home + "/undo.db";
    Measured plain = notMeasured;
    Measured kept = notMeasured;
    Measured undone = notMeasured;
    for (int turn = 0; turn < turns; ++turn) {
        keepBest(plain, inChildProcess([&] { return importInChild(csv, plainFile, false); }));
        keepBest(kept, inChildProcess([&] { return importInChild(csv, keptFile, true); }));
        keepBest(undone, inChildProcess([&] { return undoInChild(csv, undoFile); }));
    }
    std::printf("import N=%d history=on history_s=%.3f plain_s=%.3f ratio=%.2f history_bytes=%lld\n", Records,
                kept.seconds, plain.seconds, kept.seconds / plain.seconds, historyBytes(keptFile));
    std::printf("undo N=%d undo_s=%.3f import_s=%.3f ratio=%.2f\n", Records, undone.seconds, kept.seconds,
                undone.seconds / kept.seconds);
    // A second passes between two checks while the window is shown.
    const double check = inChildProcess([&] { return versionCheckSeconds(keptFile); }).seconds;
    std::printf("data_version checks=%d check_us=%.2f share_of_a_second=%.6f\n", VersionChecks, check * 1e6, check);
    std::fflush(stdout);
}
