// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ListAsXlsx.h"

#include "export/FileErrorText.h"
#include "export/ReplacingFile.h"
#include "export/WorkbookPackage.h"
#include "export/XlsxCellText.h"
#include "export/XlsxColumnWidths.h"

#include <QFile>
#include <QLocale>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

constexpr qint64 RowsBetweenQuestions = 1000;

struct WorkbookRelease
{
    void operator()(lxw_workbook *workbook) const
    {
        // libxlsxwriter closes a sheet's file of rows as it packs the sheet,
        // and else never: left open, the deleted file keeps its room on disk
        // as long as the program runs.
        lxw_worksheet *sheet = nullptr;
        LXW_FOREACH_WORKSHEET(sheet, workbook)
        {
            if (sheet->optimize_tmpfile)
                std::fclose(sheet->optimize_tmpfile);
        }
        lxw_workbook_free(workbook);
    }
};
// A workbook that was never packed is dropped with everything it wrote.
using UnpackedWorkbook = std::unique_ptr<lxw_workbook, WorkbookRelease>;

QString libraryErrorText(lxw_error error, int errorNumber)
{
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        if (errorNumber != 0)
            return fileErrorText(errorNumber);
        break;
    default:
        break;
    }
    return u"Книга Excel не записана: %1"_s.arg(QString::fromUtf8(lxw_strerror(error)));
}

QString tooManyRowsText(qint64 rowCount)
{
    const QLocale russian(QLocale::Russian);
    return u"На листе Excel помещается не больше %1 строк, а в списке их %2."_s.arg(russian.toString(XlsxListMaxRows),
                                                                                    russian.toString(rowCount));
}

// libxlsxwriter writes the rows to its file without looking whether the
// writes succeed, and would pack what a full disk left of them as if whole.
bool rowsReachedDisk(lxw_worksheet *sheet)
{
    return std::ferror(sheet->optimize_tmpfile) == 0;
}

// The same once the last row is in: libxlsxwriter keeps that row in memory
// and flushes the rows' file as it packs, looking at neither write. Both are
// done here, where they can be looked at.
bool allRowsReachedDisk(lxw_worksheet *sheet)
{
    lxw_worksheet_write_single_row(sheet);
    return std::fflush(sheet->optimize_tmpfile) == 0 && rowsReachedDisk(sheet);
}

QString rowsLostText(int errorNumber)
{
    return errorNumber != 0 ? fileErrorText(errorNumber) : u"Строки не удалось записать на диск."_s;
}

class XlsxListWriter
{
public:
    XlsxListWriter(const ShownList &list, const Progress &progress)
        : m_list(list)
        , m_progress(progress)
        , m_rowCount(list.rowCount())
        , m_widths(list.headings())
    {
    }

    ExportResult write(const QString &path)
    {
        if (m_rowCount > XlsxListMaxRows)
            return ExportResult::failed(tooManyRowsText(m_rowCount));
        ReplacingFile file(path);
        if (!file.create())
            return ExportResult::failed(file.errorText());
        // The sheet waits beside the workbook, not in /tmp, which may be
        // memory and would then hold the whole sheet there.
        const QByteArray folder = QFile::encodeName(file.folder());
        lxw_workbook_options options = {};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char *>(folder.constData());
        errno = 0;
        UnpackedWorkbook workbook(workbook_new_opt(QFile::encodeName(file.temporaryPath()).constData(), &options));
        lxw_worksheet *sheet = workbook ? workbook_add_worksheet(workbook.get(), "Организации") : nullptr;
        if (!sheet)
            return ExportResult::failed(libraryErrorText(LXW_ERROR_CREATING_TMPFILE, errno));
        if (!ask(0))
            return ExportResult::stopped();
        if (const std::optional<ExportResult> interrupted = writeSheet(*workbook, sheet))
            return *interrupted;
        if (!ask(m_rowCount))
            return ExportResult::stopped();
        errno = 0;
        if (const lxw_error packed = workbook_close(workbook.release()); packed != LXW_NO_ERROR)
            return ExportResult::failed(libraryErrorText(packed, errno));
        // A part cut short with every checked write gone well is a write that
        // libxlsxwriter did not look at, failed as a full disk fails them.
        if (!isWholeWorkbook(file.temporaryPath(), m_rowCount + 1))
            return ExportResult::failed(fileErrorText(ENOSPC));
        if (!ask(2 * m_rowCount))
            return ExportResult::stopped();
        if (!file.commit())
            return ExportResult::failed(file.errorText());
        return ExportResult::written(m_cellsCut);
    }

private:
    bool ask(qint64 done) const { return !m_progress || m_progress(done, 2 * m_rowCount); }

    // Nothing when the sheet is written, else how the work ended.
    std::optional<ExportResult> writeSheet(lxw_workbook &workbook, lxw_worksheet *sheet)
    {
        lxw_format *bold = workbook_add_format(&workbook);
        format_set_bold(bold);
        m_wrapped = workbook_add_format(&workbook);
        format_set_text_wrap(m_wrapped);
        errno = 0;
        const QStringList headings = m_list.headings();
        for (int column = 0; column < ShownList::ColumnCount && column < headings.size(); ++column) {
            const QByteArray heading = headings[column].toUtf8();
            if (const lxw_error error = writeCell(sheet, 0, column, {heading.constData(), std::size_t(heading.size())},
                                                  bold))
                return ExportResult::failed(libraryErrorText(error, errno));
        }
        for (qint64 row = 0; row < m_rowCount; ++row) {
            if (row % RowsBetweenQuestions == 0 && row > 0) {
                if (!rowsReachedDisk(sheet))
                    return ExportResult::failed(rowsLostText(errno));
                if (!ask(row))
                    return ExportResult::stopped();
            }
            const ShownList::Row values = m_list.row(row);
            for (int column = 0; column < ShownList::ColumnCount; ++column) {
                if (values[column].empty())
                    continue;
                if (const lxw_error error = writeCell(sheet, lxw_row_t(row + 1), column, values[column], nullptr))
                    return ExportResult::failed(libraryErrorText(error, errno));
            }
        }
        if (!allRowsReachedDisk(sheet))
            return ExportResult::failed(rowsLostText(errno));
        // libxlsxwriter writes the widths, the frozen row and the filter as it
        // packs the sheet, so they may follow the rows, measured as written.
        for (int column = 0; column < ShownList::ColumnCount; ++column)
            worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), m_widths.width(column), nullptr);
        worksheet_freeze_panes(sheet, 1, 0);
        worksheet_autofilter(sheet, 0, 0, lxw_row_t(m_rowCount), ShownList::ColumnCount - 1);
        return std::nullopt;
    }

    // Always as a string: libxlsxwriter's other calls would turn "007" into 7
    // and "=1+1" into a formula. A value of several lines wraps, or a
    // spreadsheet shows only as much of it as one line's height holds.
    lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t row, int column, std::string_view value, lxw_format *format)
    {
        const XlsxCellFit fit = setXlsxCellText(m_cell, value);
        m_widths.fit(column, fit.charactersShown);
        m_cellsCut += fit.cut ? 1 : 0;
        if (!format && m_cell.find('\n') != std::string::npos)
            format = m_wrapped;
        return worksheet_write_string(sheet, row, lxw_col_t(column), m_cell.c_str(), format);
    }

    const ShownList &m_list;
    const Progress &m_progress;
    const qint64 m_rowCount;
    XlsxColumnWidths m_widths;
    lxw_format *m_wrapped = nullptr;
    qint64 m_cellsCut = 0;
    std::string m_cell; // one buffer for every cell, as libxlsxwriter wants text ended by a zero
};

} // namespace

ExportResult writeListAsXlsx(const ShownList &list, const QString &path, const Progress &progress)
{
    return XlsxListWriter(list, progress).write(path);
}

} // namespace tarmelon
