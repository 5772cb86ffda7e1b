// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// import N=… : a CSV file of N generated rows read, checked and stored into an
// empty catalogue, against a bare loop of prepared inserts of the same rows,
// already in memory, into another; each time the best of three turns.
void runImportBench(const std::string &dataFolder, const std::vector<int> &sizes);
