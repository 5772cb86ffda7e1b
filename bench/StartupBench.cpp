// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupBench.h"

#include "BenchApplication.h"
#include "BenchCatalogue.h"
#include "Measure.h"
#include "ui/windows/Unit1.h"

#include <cstdio>

// For each size, three measurements alternate over the turns, each run through inChildProcess, and
// keepBest keeps the best figure of each.
void runStartupBench(const std::string &dataFolder, const std::vector<int> &sizes)
{
    for (const int records : sizes) {
        const std::string home = ensureCatalogue(dataFolder, {records});
        Measured raw = notMeasured;
        Measured count = notMeasured;
        Measured startup = notMeasured;
        for (int turn = 0; turn < turns; ++turn) {
            keepBest(raw, inChildProcess([&] { return rawScanSeconds(home + "/database.db"); }));
            keepBest(count, inChildProcess([&] { return countScanSeconds(home + "/database.db"); }));
            keepBest(startup, inChildProcess([&] {
                         const BenchApplication application(home);
                         TForm1 form;
                         // The clock starts after the application and window are built, so only
                         // FormCreate, show and the first paint are counted.
                         const double start = now();
                         form.FormCreate();
                         form.show();
                         form.grab(); // the first paint, list and tree included
                         return now() - start;
                     }));
        }
        // Two ratios come from one start-up figure: startup 2.0 s, raw 0.8 s and count 0.5 s print
        // ratio=2.50 and floor_ratio=4.00.
        std::printf("startup N=%d raw_s=%.3f startup_s=%.3f ratio=%.2f raw_peak_mb=%.1f startup_peak_mb=%.1f "
                    "peak_ratio=%.2f count_s=%.3f floor_ratio=%.2f\n",
                    records, raw.seconds, startup.seconds, startup.seconds / raw.seconds, raw.peakMb, startup.peakMb,
                    startup.peakMb / raw.peakMb, count.seconds, startup.seconds / count.seconds);
        // Flushed line by line, so a script reading through a pipe gets each size's line as soon
        // as it is printed.
        std::fflush(stdout);
    }
}
