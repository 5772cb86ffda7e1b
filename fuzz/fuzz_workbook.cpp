// SPDX-License-Identifier: GPL-3.0-or-later
// A workbook's reader on any bytes: it never fails otherwise than by naming a
// problem, and every sheet it gives is well made: rows numbered upwards from
// 1, each as wide as the sheet, each with a cell that holds something, as many
// as the sheet counts.
#include "core/Workbook.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace workbook = tarmelon::workbook;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     static_cast<qsizetype>(size));
    const workbook::Workbook read = workbook::Workbook::read(bytes);
    if (read.problem() != workbook::Problem::None) {
        if (read.sheetCount() != 0)
            fail("sheets of a workbook with a problem");
        return 0;
    }
    if (read.sheetNames().size() != read.sheetCount())
        fail("a name for each sheet");
    for (qsizetype index = 0; index < read.sheetCount(); ++index) {
        const workbook::Sheet &sheet = read.sheet(index);
        workbook::SheetReader reader(sheet);
        qint64 rows = 0;
        qint64 lastNumber = 0;
        for (workbook::Row row; reader.next(row); ++rows) {
            if (row.number <= lastNumber)
                fail("rows out of order");
            lastNumber = row.number;
            if (static_cast<qsizetype>(row.cells.size()) != sheet.columnCount())
                fail("a row narrower or wider than its sheet");
            bool holdsSomething = false;
            for (const std::string_view cell : row.cells)
                holdsSomething = holdsSomething || !cell.empty();
            if (!holdsSomething)
                fail("an empty row");
        }
        if (rows != sheet.rowCount())
            fail("rows read differ from rows counted");
    }
    return 0;
}
