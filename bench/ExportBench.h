// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// export N=… fmt=xlsx : the shown list saved as a workbook against the raw scan
// of the same catalogue, and the memory the saving adds to the list's own.
void runExportBench(const std::string &dataFolder, const std::vector<int> &sizes);
