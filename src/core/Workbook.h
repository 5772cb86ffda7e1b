// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/WorkbookSheet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace tarmelon::workbook {

enum class Format {
    Unknown,
    Xlsx, // Office Open XML: Excel, LibreOffice's «Excel 2007–365»
    Ods,  // OpenDocument: LibreOffice's own
};

// Why a file gives no sheets.
enum class Problem {
    None,
    NotAWorkbook,      // neither XLSX nor ODS: a text file, a picture, a document
    OldExcelWorkbook,  // an Excel 97–2003 workbook (.xls), which is not read
    PasswordProtected, // encrypted with a password
    Damaged,           // cut short or corrupted: its archive or XML cannot be read
    TooLarge,          // unpacks to far more than any catalogue (a zip bomb)
};

struct NamedSheet
{
    QString name;
    Sheet sheet;
};

// What a reader of one format makes of a workbook.
struct SheetsRead
{
    Problem problem = Problem::None;
    std::vector<NamedSheet> sheets;
};

// A sentence for a person on why the file cannot be read, e.g. «Книга защищена
// паролем…»; empty for Problem::None.
QString problemText(Problem problem);

// A workbook read whole from its bytes: its visible worksheets, in the order
// of their tabs, each as the cells a person sees (core/WorkbookSheet.h,
// core/CellDisplay.h). A hidden sheet or a sheet of charts is left out. A
// cell merged away is empty; a formula shows the result the spreadsheet
// stored with it, and nothing where none was stored.
//
//     const Workbook workbook = Workbook::read(bytes);
//     if (workbook.problem() != Problem::None) { say problemText(…) }
//     SheetReader rows(workbook.sheet(0));
class Workbook
{
public:
    static Workbook read(const QByteArray &bytes);

    Problem problem() const { return m_read.problem; }
    Format format() const { return m_format; }
    // None when problem() is not Problem::None.
    QStringList sheetNames() const;
    qsizetype sheetCount() const { return static_cast<qsizetype>(m_read.sheets.size()); }
    const Sheet &sheet(qsizetype index) const { return m_read.sheets.at(static_cast<std::size_t>(index)).sheet; }

private:
    Workbook(Format format, SheetsRead read);

    Format m_format = Format::Unknown;
    SheetsRead m_read;
};

} // namespace tarmelon::workbook
