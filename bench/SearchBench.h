// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// search N=… : the text search through the list with the engine's LIKE and with ours.
// like_scaling L=… : ours on a pattern that plain backtracking would take forever on.
void runSearchBench(const std::string &dataFolder, const std::vector<int> &sizes);
