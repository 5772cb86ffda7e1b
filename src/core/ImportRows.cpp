// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ImportRows.h"

#include <utility>

namespace tarmelon {

// Hands out rows one at a time from a CSV reader or a sheet reader, chosen when the object is
// built; the other reader stays empty. Each row's cells are swapped into the caller's ImportRow,
// so vectors are reused from row to row. For CSV the spreadsheet row number comes from the text
// line less the line breaks held in quotes so far.
ImportRows::ImportRows(QByteArray csvText)
    : m_isCsv(true)
    , m_csv(std::move(csvText))
    , m_sheet(workbook::Sheet())
{
}

ImportRows::ImportRows(workbook::Sheet sheet)
    : m_isCsv(false)
    , m_csv(QByteArray())
    , m_sheet(std::move(sheet))
{
}

bool ImportRows::next(ImportRow &row)
{
    if (!m_isCsv) {
        // The place is read before next() moves on, so seek() returns to this row's start.
        row.place = static_cast<qint64>(m_sheet.place());
        if (!m_sheet.next(m_sheetRow))
            return false;
        row.row = m_sheetRow.number;
        row.line = 0;
        row.cells.swap(m_sheetRow.cells);
        row.problem = csv::RecordProblem::None;
        return true;
    }
    if (!m_csv.next(m_record))
        return false;
    // Every line up to here is a row but the line breaks held in quotes.
    row.row = m_record.line - m_lineBreaksInRecords;
    row.line = m_record.line;
    row.place = m_record.position;
    row.cells.swap(m_record.fields);
    row.problem = m_record.problem;
    // This record's own breaks are added after its row is set, so they only shift later rows.
    for (const std::string_view field : row.cells)
        m_lineBreaksInRecords += csv::lineEndsIn(field);
    return true;
}

void ImportRows::seek(qint64 place)
{
    if (m_isCsv)
        m_csv.seek(place);
    else
        m_sheet.seek(static_cast<std::size_t>(place));
}

qint64 ImportRows::position() const
{
    return m_isCsv ? m_csv.position() : m_sheet.position();
}

qint64 ImportRows::size() const
{
    return m_isCsv ? m_csv.size() : m_sheet.size();
}

} // namespace tarmelon
