// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupBench.h"

#include "BenchApplication.h"
#include "BenchCatalogue.h"
#include "Measure.h"

#include "ui/windows/Unit1.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int turns = 3;

} // namespace

void runStartupBench(const std::string &dataFolder, const std::vector<int> &sizes)
{
    for (const int records : sizes) {
        const std::string home = ensureCatalogue(dataFolder, {records});
        // The machine is shared: each time is the best of a few turns, the
        // three taken in turn so that all meet the same load; each peak is the
        // highest.
        Measured raw{1e9, 0};
        Measured count{1e9, 0};
        Measured startup{1e9, 0};
        const auto keepBest = [](Measured &best, const Measured &turn) {
            best = {std::min(best.seconds, turn.seconds), std::max(best.peakMb, turn.peakMb)};
        };
        for (int turn = 0; turn < turns; ++turn) {
            keepBest(raw, inChildProcess([&] { return rawScanSeconds(home + "/database.db"); }));
            keepBest(count, inChildProcess([&] { return countScanSeconds(home + "/database.db"); }));
            keepBest(startup, inChildProcess([&] {
                const BenchApplication application(home);
                TForm1 form;
                const double start = now();
                form.FormCreate();
                form.show();
                form.grab(); // the first paint, list and tree included
                return now() - start;
            }));
        }
        std::printf("startup N=%d raw_s=%.3f startup_s=%.3f ratio=%.2f raw_peak_mb=%.1f startup_peak_mb=%.1f "
                    "peak_ratio=%.2f count_s=%.3f floor_ratio=%.2f\n",
                    records, raw.seconds, startup.seconds, startup.seconds / raw.seconds, raw.peakMb,
                    startup.peakMb, startup.peakMb / raw.peakMb, count.seconds, startup.seconds / count.seconds);
        std::fflush(stdout);
    }
}
