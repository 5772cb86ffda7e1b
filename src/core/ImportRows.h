// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Csv.h"
#include "core/WorkbookSheet.h"

#include <QByteArray>
#include <QtGlobal>

#include <string_view>
#include <vector>

namespace tarmelon {

// One row of a table to import, from a CSV file or a workbook's sheet.
struct ImportRow
{
    // The row as a spreadsheet shows it, from 1. A CSV file opened in a
    // spreadsheet takes a row a record, and a blank line as an empty row; a
    // line break inside quotes stays in its cell.
    qint64 row = 0;
    // CSV: the text line the record starts on, from 1; it differs from the
    // row below a value of several lines. A sheet has none: 0.
    qint64 line = 0;
    // Where the row starts, for ImportRows::seek.
    qint64 place = 0;
    // Views into the source, valid until the next next(). A sheet's row runs
    // to the sheet's last column; a CSV record has the fields it has.
    std::vector<std::string_view> cells;
    csv::RecordProblem problem = csv::RecordProblem::None;
};

// The rows of a CSV text (as csv::utf8TextOfFile gives it) or of a sheet, one
// way for both, so that the import's rule holds for either alike.
class ImportRows
{
public:
    explicit ImportRows(QByteArray csvText);
    explicit ImportRows(workbook::Sheet sheet);

    bool isCsv() const { return m_isCsv; }
    // CSV: the separator found; a sheet has none.
    char separator() const { return m_csv.separator(); }

    // Reads the next row that holds anything; false after the last.
    bool next(ImportRow &row);
    // Goes back to a row read before, by its place, for next() to read it
    // again; its row and line numbers are then not counted.
    void seek(qint64 place);

    // How far the reading got and how far it goes, for a progress bar.
    qint64 position() const;
    qint64 size() const;

private:
    bool m_isCsv;
    csv::Reader m_csv;
    csv::Record m_record;
    qint64 m_lineBreaksInRecords = 0;
    workbook::SheetReader m_sheet;
    workbook::Row m_sheetRow;
};

} // namespace tarmelon
