// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <limits>
#include <string>

struct Measured
{
    double seconds = 0;
    double peakMb = 0; // the peak resident memory of the whole child process
};

// The machine is shared: a figure is the best of a few turns, taken in turn
// with what it is compared against so that both meet the same load. Start
// from notMeasured, then keep the least time and the highest peak.
inline constexpr int turns = 3;
inline constexpr Measured notMeasured{std::numeric_limits<double>::infinity(), 0};
void keepBest(Measured &best, const Measured &turn);

// Runs the work in a child process of its own, so that its peak memory is its
// own and nothing of it (a Qt application object above all) stays behind. The
// work returns the seconds it measured.
Measured inChildProcess(const std::function<double()> &work);

// Seconds since an arbitrary start, monotonic.
double now();

// Reads every row of the catalogue's org table into vectors of strings, one per
// column: the least that loading every record can cost.
double rawScanSeconds(const std::string &catalogueFile);

// The same select through a row callback that only counts the rows: the
// engine's own work, the floor of any start-up.
double countScanSeconds(const std::string &catalogueFile);
