// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The change history's cost, each time the best of three turns:
//   import N=100000 history=on : the rows stored as the import stores them,
//       with the step captured and kept, against the same with no history;
//       with the history's size in bytes;
//   undo N=100000 : that import taken back, against the import itself;
//   data_version : the check for another program's change, against the
//       second the window waits between two checks.
void runHistoryBench(const std::string &dataFolder);
