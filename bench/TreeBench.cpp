// SPDX-License-Identifier: GPL-3.0-or-later
#include "TreeBench.h"

#include "BenchApplication.h"
#include "BenchCatalogue.h"
#include "Measure.h"
#include "core/CityTypeGrouping.h"
#include "ui/windows/Unit1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTreeWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr double literalLimitSeconds = 300;
// Records × cities beyond which the per-city statements would only say that
// the limit was passed, after minutes of nothing else.
constexpr double literalWorkLimit = 1e8;

// The window keeps its form to itself; its tree is found by its name.
QTreeWidget *treeOf(const TForm1 &form)
{
    return form.findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
}
constexpr int typesPerCity = 40;

// The per-city statements as they stand. They run until the limit; then the
// engine is told to stop each statement at once, and the time says only that
// the limit was passed.
double literalTreeSeconds(TForm1 &form)
{
    QElapsedTimer literal;
    sqlite3_progress_handler(
        form.Db.handle(), 100000,
        [](void *clock) { return static_cast<QElapsedTimer *>(clock)->elapsed() > literalLimitSeconds * 1000 ? 1 : 0; },
        &literal);
    literal.start();
    form.FillTreeByCityStatements();
    const double seconds = static_cast<double>(literal.nsecsElapsed()) / 1e9;
    sqlite3_progress_handler(form.Db.handle(), 0, nullptr, nullptr);
    return seconds;
}

void measure(const std::string &home, int records, int cities)
{
    // The stopped statements show their boxes, answered at once.
    const BenchApplication application(home);

    auto form = std::make_unique<TForm1>();
    form->FormCreate();
    form->show();
    QCoreApplication::processEvents();

    // The machine is shared: each figure is the best of a few turns, raw scan
    // and rebuild taken in turn so that both see the same load.
    double raw = 1e9;
    double tree = 1e9;
    double grouping = 1e9;
    QPixmap painted;
    for (int turn = 0; turn < 3; ++turn) {
        raw = std::min(raw, rawScanSeconds(home + "/database.db"));
        QElapsedTimer timer;
        timer.start();
        tarmelon::CityTypeTree grouped;
        tarmelon::groupCitiesAndTypes(form->Db, grouped);
        grouping = std::min(grouping, static_cast<double>(timer.nsecsElapsed()) / 1e9);
        timer.start();
        form->FillTree();
        painted = treeOf(*form)->grab();
        tree = std::min(tree, static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    const auto nodes = treeOf(*form)->topLevelItemCount();

    char literalText[32] = "not_run";
    if (static_cast<double>(records) * cities <= literalWorkLimit) {
        const double literalSeconds = literalTreeSeconds(*form);
        if (literalSeconds > literalLimitSeconds)
            std::snprintf(literalText, sizeof literalText, ">%.0f", literalLimitSeconds);
        else
            std::snprintf(literalText, sizeof literalText, "%.3f", literalSeconds);
    }
    std::printf("tree N=%d C=%d raw_s=%.3f tree_s=%.3f ratio=%.2f literal_s=%s\n", records, cities, raw, tree,
                tree / raw, literalText);
    std::fflush(stdout);
    std::fprintf(stderr, "tree N=%d C=%d: one pass alone %.3f s\n", records, cities, grouping);
    if (nodes == 0 || painted.isNull())
        std::fprintf(stderr, "tree: %lld city nodes for %d cities\n", static_cast<long long>(nodes), cities);

    form.reset();
}

} // namespace

void runTreeBench(const std::string &dataFolder, const std::vector<int> &sizes)
{
    for (const int records : sizes) {
        for (const int cities : {100, 10000}) {
            const std::string home = ensureCatalogue(dataFolder, {records, cities, typesPerCity});
            inChildProcess([&] {
                measure(home, records, cities);
                return 0.0;
            });
        }
    }
}
