// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// startup N=… : the main window's start-up and first paint against the raw scan,
// and against the engine's own work alone (count_s, floor_ratio); each time the
// best of three turns.
void runStartupBench(const std::string &dataFolder, const std::vector<int> &sizes);
