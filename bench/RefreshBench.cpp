// SPDX-License-Identifier: GPL-3.0-or-later
#include "RefreshBench.h"

#include "BenchApplication.h"
#include "BenchCatalogue.h"
#include "Measure.h"
#include "core/StatementTexts.h"
#include "ui/windows/Unit1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// One million records over ten thousand cities, fixed: runRefreshBench takes no sizes, so the
// --sizes list never reaches this measurement.
constexpr int Records = 1000000;
constexpr int Cities = 10000;

// Builds and shows the main window over the catalogue at home, then times each turn's full
// relisting of the records and rebuild of the tree.
void measure(const std::string &home)
{
    const BenchApplication application(home);
    auto form = std::make_unique<TForm1>();
    form->FormCreate();
    form->show();
    // Pending events from the show are handled here, before any timing, so that the first turn
    // does not pay for them.
    QCoreApplication::processEvents();
    auto *list = form->findChild<QTableView *>(QStringLiteral("ListView1"));
    auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));

    // The machine is shared: the best of a few turns, raw scan and refresh
    // taken in turn so that both see the same load.
    double raw = 1e9;
    double refresh = 1e9;
    for (int turn = 0; turn < 3; ++turn) {
        raw = std::min(raw, rawScanSeconds(home + "/database.db"));
        QElapsedTimer timer;
        timer.start();
        form->listEveryRecordAndRebuildTree(tarmelon::statements::selectAllAfterStoring());
        // Grabbing renders each widget, so the timed span holds painting as well as the data work.
        list->grab();
        tree->grab();
        refresh = std::min(refresh, static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    // The ratio is refresh over raw: raw 0.500 s and refresh 1.500 s print ratio=3.00.
    std::printf("refresh N=%d C=%d raw_s=%.3f refresh_s=%.3f ratio=%.2f\n", Records, Cities, raw, refresh,
                refresh / raw);
    std::fflush(stdout);
}

} // namespace

void runRefreshBench(const std::string &dataFolder)
{
    const std::string home = ensureCatalogue(dataFolder, {Records, Cities});
    // The figure is printed inside, so the lambda returns 0.0 only to give inChildProcess the
    // double it takes.
    inChildProcess([&] {
        measure(home);
        return 0.0;
    });
}
