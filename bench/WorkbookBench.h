// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// workbook N=… : the N generated rows of six texts, with the list's headings,
// saved by the program as XLSX, written as LibreOffice writes ODS, and read
// back into rows (core/Workbook.h), each against reading the same rows saved as
// CSV with the CSV reader (core/Csv.h), and against the whole import of that
// CSV file (read, checked, stored); the files read whole first, as the import
// reads them. The workbook's reading alone: nothing of it is checked or stored.
void runWorkbookBench(const std::string &dataFolder, const std::vector<int> &sizes);
