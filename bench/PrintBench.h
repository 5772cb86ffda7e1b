// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// print N=… : the whole list laid out on A4 pages, against reading each cell
// once as text (the least a layout does) and against measuring each as shaped
// text; then, up to a hundred thousand rows, written as a PDF.
void runPrintBench(const std::string &dataFolder, const std::vector<int> &sizes);
