// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RecordId.h"

#include <QByteArray>
#include <QString>

// Every statement text the windows run, made from the values it takes. A text
// value enters only as an SQL literal (sqlLiteral), an id only as its decimal
// digits, and a table or column name only from the fixed lists below, so no
// value can change what a statement does. The texts are the program's own to
// the letter, their spelling and their missing semicolons included: stored
// habits and tests rely on them.
namespace tarmelon::statements {

// The table statement run at every start: it makes org when the file has none
// and leaves any existing org as it is.
QByteArray createOrgTable();

// Every record, in the order the engine keeps them.
QByteArray selectAll();
// The same, as the record editor writes it after storing.
QByteArray selectAllAfterStoring();

QByteArray deleteRecord(RecordId id);

// The six texts of a record, as the record editor stores them.
struct RecordTexts
{
    QString name;
    QString type;
    QString director;
    QString city;
    QString address;
    QString etn;
};
QByteArray insertRecord(const RecordTexts &record);
QByteArray updateRecord(const RecordTexts &record, RecordId id);

// The tree: the cities, the types of one city, and both in one pass.
QByteArray distinctCities();
QByteArray distinctTypesIn(const QString &city);
QByteArray citiesAndTypes();

// A click on the tree: a city's records, or a type's within its city.
QByteArray selectByCity(const QString &city);
QByteArray selectByTypeInCity(const QString &type, const QString &city);

// The search window: a fragment in one column ("%" and "_" keep their
// meaning), or one nationality exactly.
enum class SearchColumn { Name, Type, Director, City, Address };
QByteArray searchIn(SearchColumn column, const QString &fragment);
QByteArray selectByNationality(const QString &nationality);

// The reference lists, each kept in a table of its own: the kinds of list the
// reference editor shows, one byte each.
enum class ReferenceList : quint8 { Cities, Categories, Nationalities };
QByteArray referenceTable(ReferenceList list);
QByteArray selectReferences(ReferenceList list);
QByteArray insertReference(ReferenceList list, const QString &name);
QByteArray renameReference(ReferenceList list, RecordId id, const QString &name);
QByteArray deleteReference(ReferenceList list, RecordId id);

// The import of a spreadsheet. The catalogue is read once, each record's id
// and six values, to find the rows it already holds; a record is read again
// by its id (?1) to compare exactly. The rows go in by one prepared insert
// with the six texts bound (?1 … ?6), all in one transaction that takes the
// write lock at its start, so that a locked catalogue fails before any row.
QByteArray scanForRepeats();
QByteArray recordById();
QByteArray insertBound();
QByteArray beginWriting();
QByteArray commit();
QByteArray rollback();

} // namespace tarmelon::statements
