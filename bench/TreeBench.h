// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// tree N=… C=… : one rebuild of the city and type tree, painted, against the raw
// scan, and the per-city statements as they stand (stopped after 300 s).
void runTreeBench(const std::string &dataFolder);
