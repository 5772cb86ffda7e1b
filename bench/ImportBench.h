// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tarmelon {
class Database;
}

// import N=… : a CSV file of N generated rows read, checked and stored into an
// empty catalogue, against a bare loop of prepared inserts of the same rows,
// already in memory, into another; each time the best of three turns.
void runImportBench(const std::string &dataFolder, const std::vector<int> &sizes);

// What the history bench measures the import on too: a new catalogue with
// the program's empty org table, and a file of N generated rows as the
// export writes it (the list's headings, then every row).
void openEmptyCatalogue(tarmelon::Database &db, const std::string &file);
void writeCsvFile(const std::string &file, int records);

// The import measured: the file of N rows (CSV, XLSX or ODS) read, checked and
// stored into a new catalogue; the seconds taken. The workbook bench holds a
// workbook's reading and import against that of CSV.
double importSeconds(const std::string &spreadsheet, const std::string &catalogueFile, int records);
