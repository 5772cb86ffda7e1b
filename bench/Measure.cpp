// SPDX-License-Identifier: GPL-3.0-or-later
#include "Measure.h"

#include "core/Database.h"
#include "core/StatementTexts.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

void keepBest(Measured &best, const Measured &turn)
{
    // Seconds keep the lowest turn and peak memory the highest, so the pair may come from
    // different turns. Starting from notMeasured, the first turn's values always win.
    best = {std::min(best.seconds, turn.seconds), std::max(best.peakMb, turn.peakMb)};
}

double now()
{
    // steady_clock is monotonic, so the difference of two calls never goes negative when the wall
    // clock is set.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Measured inChildProcess(const std::function<double()> &work)
{
    // The pipe carries the child's single double result back to the parent.
    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    // Output is flushed before fork, so buffered output is not copied into the child and printed
    // twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The child sends the raw bytes of its result and leaves through _exit. That skips exit
        // handlers and static destructors that belong to the parent's copy.
        const double seconds = work();
        if (write(channel[1], &seconds, sizeof seconds) != sizeof seconds)
            _exit(1);
        _exit(0);
    }
    close(channel[1]);
    Measured measured;
    // A short read gives -1 seconds. A child that ended early has a failing status, however, and
    // the check below exits in that case.
    if (read(channel[0], &measured.seconds, sizeof measured.seconds) != sizeof measured.seconds)
        measured.seconds = -1;
    close(channel[0]);
    int status = 0;
    rusage usage{};
    // wait4 also returns the child's resource use. ru_maxrss is its peak resident size in
    // kilobytes on Linux, so 204800 becomes 200.0 MB.
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "measured child failed\n");
        std::exit(1);
    }
    measured.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return measured;
}

namespace {

struct Columns
{
    std::vector<std::vector<std::string>> values;

    // This is the sqlite3_exec row callback. It widens the column list on the first row, then
    // appends each value, with a NULL stored as an empty string. Returning 0 lets the scan go on.
    static int append(void *self, int count, char **row, char **)
    {
        auto &columns = static_cast<Columns *>(self)->values;
        if (columns.size() < static_cast<std::size_t>(count))
            columns.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            columns[static_cast<std::size_t>(i)].emplace_back(row[i] ? row[i] : "");
        return 0;
    }
};

// The seconds of the select of every record through the callback, on a
// connection of its own.
double scanSeconds(const std::string &catalogueFile, tarmelon::Database::RowCallback callback, void *argument)
{
    tarmelon::Database db;
    if (const auto opened = db.open(QString::fromStdString(catalogueFile)); !opened.ok()) {
        std::fprintf(stderr, "scan: %s\n", opened.errorText.toUtf8().constData());
        std::exit(1);
    }
    const double start = now();
    // Only the exec is timed; opening the connection is not.
    const tarmelon::Database::Result scanned = db.exec(tarmelon::statements::selectAll(), callback, argument);
    const double seconds = now() - start;
    if (!scanned.ok()) {
        std::fprintf(stderr, "scan: %s\n", scanned.errorText.toUtf8().constData());
        std::exit(1);
    }
    return seconds;
}

} // namespace

double rawScanSeconds(const std::string &catalogueFile)
{
    // Through a row callback, as the program loads its list: a figure against
    // this one shows what the program adds to the engine's own work.
    Columns columns;
    return scanSeconds(catalogueFile, &Columns::append, &columns);
}

double countScanSeconds(const std::string &catalogueFile)
{
    long long rows = 0;
    return scanSeconds(
        catalogueFile,
        [](void *counted, int, char **, char **) {
            ++*static_cast<long long *>(counted);
            return 0;
        },
        &rows);
}
