// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// tree N=… C=… : one rebuild of the city and type tree, painted, against the raw
// scan, for 100 and 10 000 cities at each size; and the per-city statements as
// they stand (stopped after 300 s), where they take minutes at the most
// (records × cities up to 10^8; literal_s=not_run beyond).
void runTreeBench(const std::string &dataFolder, const std::vector<int> &sizes);
