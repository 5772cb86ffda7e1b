// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/OrgTable.h"
#include "core/Progress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tarmelon {

class Database;

// A spreadsheet saved as CSV becomes records of org: checked whole first,
// then stored all or nothing.
//
// The first record names the columns by the list's headings (core/OrgTable.h:
// «Наименование», «Тип», «Председатель», «Город», «Адрес», «Народность»), in
// any order, spaces around them and letter case aside. «Наименование» must be
// there; a missing other column gives empty texts; a column of another
// heading is ignored and named in the check. Each value is stored exactly as
// the file holds it, bar the spreadsheet guard (csv::unguard); a value with a
// control character other than tab, CR and LF stops the import, as the list
// could not show it. A row whose six texts a record of the catalogue shows
// already (core/ExistingRecords.h), or an earlier row of the file holds, is
// skipped, so that a spreadsheet can be imported again after rows were added
// to it, and a saved list imports back as it is.
//
//     CatalogueImport import(fileBytes);
//     const CatalogueImport::Check check = import.check(db, progress);
//     if (check.canStore()) { ask the person, then: import.store(db, progress); }
//
// The object keeps the file's text (as UTF-8) and one bit per row between the
// two, never the rows themselves.
class CatalogueImport
{
public:
    enum class ProblemKind {
        FieldCount,       // not as many fields as the first record has
        UnclosedQuote,    // a quoted field still open at the end of the file
        TextAfterQuote,   // text between a closing quote and the separator
        ControlCharacter, // a control character in a value but tab, CR, LF
        NotUtf8,          // a byte that is not UTF-8 in a file marked UTF-8
    };

    struct LineProblem
    {
        // The physical line the record starts on, from 1; that of the
        // character or byte for ControlCharacter and NotUtf8.
        qint64 line = 0;
        ProblemKind kind = ProblemKind::FieldCount;
        qsizetype fieldCount = 0;         // FieldCount: the record's fields
        qsizetype expectedFieldCount = 0; // FieldCount: the first record's fields
        int column = 0;                   // ControlCharacter: of the list's six
        char32_t code = 0;                // ControlCharacter: its code; NotUtf8: the byte
        // For a person, e.g. «строка 5: 4 поля вместо 6».
        QString description() const;
    };

    // How many line problems a check keeps; it counts them all.
    static constexpr int keptProblemCount = 10;

    struct Check
    {
        // Why the first record cannot head an import (an empty file, no
        // «Наименование», a heading named twice); empty when it can. When it
        // is set, the rows were not looked at.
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
        // Headings that name no column of the list, trimmed, in their order;
        // empty headings (of trailing separators) are not named.
        QStringList unknownColumns;
        qint64 rowsToAdd = 0;
        qint64 rowsRepeated = 0;       // rows the catalogue already shows: skipped
        qint64 rowsRepeatedInFile = 0; // rows an earlier row holds: skipped
        char separator = ';';

        // Whether store() may follow: no problem of any kind, not cancelled.
        bool canStore() const;
    };

    struct StoreResult
    {
        bool ok = false;
        bool cancelled = false; // Progress said to stop: nothing was stored
        QString errorText;      // the engine's text when storing failed
        qint64 rowsAdded = 0;
    };

    // The file's bytes as read: UTF-8, with or without the byte-order mark, or
    // Windows-1251 (core/Csv.h, utf8TextOfFile). Well-formed UTF-8 is kept as
    // given, not copied, for as long as the object lives; so a large file may
    // come mapped into memory (QFile::map, QByteArray::fromRawData), which
    // saves reading it whole, and must then stay mapped and unchanged as long.
    explicit CatalogueImport(const QByteArray &fileBytes);

    // Reads the file and the catalogue (once) and tells what store() would
    // do. Progress is asked every thousand rows or so with the bytes of the
    // text read and all of them. Nothing is written.
    Check check(Database &db, const Progress &progress = {});

    // Stores the rows the last check() counted as to add, in one transaction,
    // and skips exactly those it counted as repeated. Another program's lock
    // held a moment (a read, a store of its own) is waited for, a few seconds
    // at most. Progress is asked every thousand rows or so with the rows
    // stored and the rows to add; a stop, or any failure, rolls everything
    // back. Only after a check() that canStore(), and once: a second store()
    // fails until check() runs again.
    StoreResult store(Database &db, const Progress &progress = {});

private:
    static constexpr int noField = -1;

    QByteArray m_text;
    // The byte that keeps a file marked UTF-8 from being read, when there is one.
    std::optional<LineProblem> m_notUtf8;
    // The field of each of the six columns in a record, or noField.
    std::array<qsizetype, orgColumnCount> m_fieldOfColumn{};
    qsizetype m_fieldCount = 0;
    // One per row after the first record, in the order of the file.
    std::vector<bool> m_repeated;
    qint64 m_rowsToAdd = 0;
    bool m_storable = false;
};

} // namespace tarmelon
