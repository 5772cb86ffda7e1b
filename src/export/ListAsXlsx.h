// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Progress.h"
#include "core/ShownList.h"
#include "export/ExportResult.h"

#include <QString>

namespace tarmelon {

// Excel's sheet has 1,048,576 rows; the first holds the headings.
inline constexpr qint64 XlsxListMaxRows = 1048575;

// Saves the list as an Excel workbook at path: one sheet, «Организации», whose
// first row holds the headings in bold, stays in place while the rows scroll
// and carries a filter over every row; below it the rows in their order, each
// value as text (never a number or a formula: "007", "=1+1" stay as typed),
// an empty value as an empty cell, a value of several lines wrapped, a value
// longer than Excel takes cut at its limit (XlsxCellText.h) and counted in the
// result. Columns are as wide as their text, within reason.
//
// The rows go to disk as they are written, so memory stays small whatever the
// list's length; the sheet waits in unnamed files in path's folder until the
// workbook is packed, and the workbook takes path's place only when read back
// whole (WorkbookPackage.h), so a failure or a stop leaves an existing file at
// path as it was.
//
// progress counts the rows written and, after them, packing the workbook,
// which takes as long again or longer and can be neither followed nor stopped
// (a bar stands at half meanwhile): total is twice the number of rows, done
// reaches the row count when the last row is written and total when the
// workbook is whole. It is asked before the first row, after every thousand
// rows, before packing and once more before the workbook takes path's place;
// false stops the work at any of these.
//
// A list longer than a sheet holds is refused before anything is written.
ExportResult writeListAsXlsx(const ShownList &list, const QString &path, const Progress &progress = {});

} // namespace tarmelon
