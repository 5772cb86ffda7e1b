// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ExistingRecords.h"
#include "core/ImportRows.h"
#include "core/OrgTable.h"
#include "core/Progress.h"
#include "core/Workbook.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tarmelon {

class Database;
class WriteTransaction;

// A spreadsheet, saved as CSV or a workbook (XLSX, ODS), becomes records of
// org: checked whole first, then stored all or nothing.
//
// One of the first ten rows names the columns by the list's headings
// (core/OrgTable.h: «Наименование», «Тип», «Председатель», «Город», «Адрес»,
// «Народность»), in any order, spaces around them and letter case aside: the
// first that holds «Наименование». Rows above it (a title, say) are skipped.
// A missing other column gives empty texts; a column of another heading is
// ignored and named in the check. Each value is stored as the file holds it,
// bar the spreadsheet guard of CSV (csv::unguard), and bar its edge spaces
// when asked (setTrimEdgeSpaces). A value with a control character other than
// tab, CR and LF stops the import, as the list could not show it. A row whose
// six texts a record of the catalogue shows already (core/ExistingRecords.h),
// or an earlier row of the file holds, is skipped, so that a spreadsheet can
// be imported again after rows were added to it, and a saved list imports
// back as it is. Every row is named as a spreadsheet shows it
// (core/ImportRows.h).
//
//     CatalogueImport import(fileBytes, fileName);
//     const CatalogueImport::Check check = import.check(db, progress);
//     if (check.canStore()) { ask the person, then: import.store(db, progress); }
//
// The object keeps the file's text (as UTF-8) or its workbook, and one bit per
// row between the two, never the rows themselves.
class CatalogueImport
{
public:
    enum class ProblemKind {
        FieldCount,       // not as many fields as the headings' record has
        UnclosedQuote,    // a quoted field still open at the end of the file
        TextAfterQuote,   // text between a closing quote and the separator
        ControlCharacter, // a control character in a value but tab, CR, LF
        NotUtf8,          // a byte that is not UTF-8 in a file marked UTF-8
    };

    struct LineProblem
    {
        // The row as a spreadsheet shows it, from 1; and for CSV the text
        // line, that of the character or byte for ControlCharacter and NotUtf8.
        qint64 row = 0;
        qint64 line = 0;
        ProblemKind kind = ProblemKind::FieldCount;
        qsizetype fieldCount = 0;         // FieldCount: the record's fields
        qsizetype expectedFieldCount = 0; // FieldCount: the headings' fields
        int column = 0;                   // ControlCharacter: of the list's six
        char32_t code = 0;                // ControlCharacter: its code; NotUtf8: the byte
        // For a person, e.g. «строка 5: 4 поля вместо 6», the text line added
        // where it differs: «строка 118 (строка текста 120): …».
        QString description() const;
    };

    // How many line problems a check keeps; it counts them all.
    static constexpr int keptProblemCount = 10;
    // How far down the headings are looked for.
    static constexpr qint64 headingRowsLookedAt = 10;
    // How many rows a warning names, and how many rows to add a check shows.
    static constexpr int keptWarningRowCount = 5;
    static constexpr int shownRowCount = 5;

    enum class FileKind { Csv, Xlsx, Ods };

    // The rows of a kind that a warning names: the first few, and how many.
    struct NotedRows
    {
        std::vector<qint64> rows;
        qint64 count = 0;
    };

    using ShownRow = std::array<QString, orgColumnCount>;

    struct Check
    {
        // Why the file is no workbook that can be read (a damaged or
        // password-protected file, a text file named .xlsx); empty when it
        // is. When it is set, nothing was read.
        QString fileProblem;
        // Why no row can head an import (an empty file, no «Наименование», a
        // heading named twice); empty when one can. When it is set, the rows
        // were not looked at.
        QString headerProblem;
        // The engine's text when the catalogue could not be read (no org, a
        // locked file, …); empty when it was read.
        QString databaseError;
        // Progress said to stop; the other figures are then incomplete.
        bool cancelled = false;
        // The first keptProblemCount problems in the order of the file, and
        // how many there are.
        std::vector<LineProblem> lineProblems;
        qint64 lineProblemCount = 0;
        // The row of the headings; the rows above it are skipped.
        qint64 headingRow = 0;
        // The cell of each of the list's six columns in a row, from 0, or -1.
        std::array<qsizetype, orgColumnCount> cellOfColumn{-1, -1, -1, -1, -1, -1};
        // Headings that name no column of the list, trimmed, in their order;
        // empty headings (of trailing separators) are not named.
        QStringList unknownColumns;
        // The first rows to add, as they will be stored.
        std::vector<ShownRow> firstRows;
        // Values with «?» where a letter was lost, and with spaces at an edge.
        NotedRows lostLetters;
        NotedRows edgeSpaces;
        qint64 rowsToAdd = 0;
        qint64 rowsRepeated = 0;       // rows the catalogue already shows: skipped
        qint64 rowsRepeatedInFile = 0; // rows an earlier row holds: skipped
        char separator = ';';          // CSV's

        // Whether store() may follow: no problem of any kind, not cancelled.
        bool canStore() const;
    };

    struct StoreResult
    {
        bool ok = false;
        bool cancelled = false; // Progress said to stop: nothing was stored
        QString errorText;      // the engine's text when storing failed
        qint64 rowsAdded = 0;
        // Rows that another program added to the catalogue after the check:
        // skipped too.
        qint64 rowsAddedMeanwhile = 0;
    };

    // The file's bytes as read, and its name. A zip archive or an OLE file, or
    // a name ending in .xlsx, .ods or .xls, is taken for a workbook; anything
    // else for CSV: UTF-8, with or without the byte-order mark, or
    // Windows-1251 (core/Csv.h, utf8TextOfFile). Well-formed UTF-8 is kept as
    // given, not copied, for as long as the object lives; so a large file may
    // come mapped into memory (QFile::map, QByteArray::fromRawData), which
    // saves reading it whole, and must then stay mapped and unchanged as long.
    explicit CatalogueImport(const QByteArray &fileBytes, const QString &fileName = {});

    FileKind fileKind() const { return m_fileKind; }
    // CSV: whether the text was UTF-8 as it came, not Windows-1251.
    bool isUtf8() const { return m_isUtf8; }
    // A workbook's visible sheets, and the one read: the first unless chosen.
    QStringList sheetNames() const;
    qsizetype sheetIndex() const { return m_sheetIndex; }
    void chooseSheet(qsizetype index);
    // Whether values are stored without their edge spaces
    // (core/ImportValues.h); not at first.
    void setTrimEdgeSpaces(bool trim) { m_trimEdgeSpaces = trim; }
    bool trimsEdgeSpaces() const { return m_trimEdgeSpaces; }

    // Reads the file and the catalogue (once) and tells what store() would
    // do. Progress is asked every thousand rows or so with how far the reading
    // got and how far it goes. Nothing is written. A sheet chosen, or the
    // trimming changed, asks for a check again.
    Check check(Database &db, const Progress &progress = {});

    // Stores the rows the last check() counted as to add, in one transaction,
    // and skips those it counted as repeated, and those that another program
    // has added to the catalogue since. Another program's lock held a moment
    // (a read, a store of its own) is waited for, a few seconds at most.
    // Progress is asked every thousand rows or so with the rows stored and
    // the rows to add; a stop, or any failure, rolls everything back. Only
    // after a check() that canStore(), and once: a second store() fails until
    // check() runs again.
    StoreResult store(Database &db, const Progress &progress = {});
    // The same within a write transaction the caller holds open, so that the
    // import can be one step with other writes; the caller commits. After a
    // failure or a stop the caller rolls back.
    StoreResult storeWithin(WriteTransaction &transaction, Database &db, const Progress &progress = {});

private:
    static constexpr qsizetype noField = -1;

    ImportRows rows() const;
    ExistingRecords::Values valuesOf(const ImportRow &row) const;
    bool findHeadings(ImportRows &rows, Check &result);
    void showFirstRows(Check &result) const;

    FileKind m_fileKind = FileKind::Csv;
    bool m_isUtf8 = true;
    QByteArray m_text;
    std::optional<workbook::Workbook> m_workbook;
    qsizetype m_sheetIndex = 0;
    bool m_trimEdgeSpaces = false;
    // The byte that keeps a file marked UTF-8 from being read, when there is one.
    std::optional<LineProblem> m_notUtf8;
    // The field of each of the six columns in a record, or noField.
    std::array<qsizetype, orgColumnCount> m_fieldOfColumn{};
    qsizetype m_fieldCount = 0;
    // Where the first row under the headings starts.
    qint64 m_firstRowPlace = 0;
    // One per row under the headings, in the order of the file.
    std::vector<bool> m_repeated;
    qint64 m_rowsToAdd = 0;
    bool m_storable = false;
};

} // namespace tarmelon
