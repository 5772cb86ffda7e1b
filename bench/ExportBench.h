// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// export N=… fmt=csv|xlsx : the list the main window shows, every record,
// saved as a CSV table or an Excel workbook, against the raw scan of the same
// rows; the peak memory against the list's own. For CSV also the time of
// Debian's sqlite3 -csv writing the same rows from the catalogue file.
void runExportBench(const std::string &dataFolder, const std::vector<int> &sizes);
