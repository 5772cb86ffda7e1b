// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StatementTexts.h"

#include "core/OrgTable.h"
#include "core/SqlLiteral.h"

namespace tarmelon::statements {

namespace {

QByteArray id(RecordId value)
{
    // Plain decimal digits, with a minus sign for negative ids, such as -5 becoming "-5".
    return QByteArray::number(value);
}

QByteArray bytes(std::string_view text)
{
    return {text.data(), static_cast<qsizetype>(text.size())};
}

QByteArray columnOf(SearchColumn column)
{
    // Name, and any value outside the enum, falls through to "name".
    switch (column) {
    case SearchColumn::Type:
        return "type";
    case SearchColumn::Director:
        return "director";
    case SearchColumn::City:
        return "city";
    case SearchColumn::Address:
        return "address";
    case SearchColumn::Name:
        break;
    }
    return "name";
}

// The columns after id, as "name,type,…", and their parameters, as "?1,?2,…".
QByteArray columnNames()
{
    QByteArray names;
    for (const OrgColumnNames &column : orgColumns)
        names += (names.isEmpty() ? "" : ",") + bytes(column.name);
    return names;
}

QByteArray columnParameters()
{
    QByteArray parameters;
    // For the six columns this gives "?1,?2,?3,?4,?5,?6".
    for (int number = 1; number <= orgColumnCount; ++number)
        parameters += (number == 1 ? "?" : ",?") + QByteArray::number(number);
    return parameters;
}

} // namespace

QByteArray createOrgTable()
{
    // The static_assert beside orgTableColumns ties this column list to orgColumns.
    return bytes(orgTableOpening) + bytes(orgTableColumns);
}

QByteArray selectAll()
{
    return "select * from org;";
}

QByteArray selectAllAfterStoring()
{
    // This differs from selectAll only in the capital S.
    return "Select * from org;";
}

QByteArray deleteRecord(RecordId record)
{
    // This has no semicolon, and the id enters as its digits only.
    return "delete from org where id=" + id(record);
}

QByteArray insertRecord(const RecordTexts &record)
{
    // These columns are written out by hand in orgColumns' order rather than taken from
    // columnNames.
    return "insert into org(name,type,director,city,address,etn) values(" + sqlLiteral(record.name) + ","
           + sqlLiteral(record.type) + "," + sqlLiteral(record.director) + "," + sqlLiteral(record.city) + ","
           + sqlLiteral(record.address) + "," + sqlLiteral(record.etn) + ");";
}

QByteArray updateRecord(const RecordTexts &record, RecordId recordId)
{
    return "update org set name=" + sqlLiteral(record.name) + ",type=" + sqlLiteral(record.type)
           + ",director=" + sqlLiteral(record.director) + ",city=" + sqlLiteral(record.city)
           + ",address=" + sqlLiteral(record.address) + ",etn=" + sqlLiteral(record.etn) + " where id=" + id(recordId);
}

QByteArray distinctCities()
{
    return "select distinct city from org;";
}

QByteArray distinctTypesIn(const QString &city)
{
    return "select distinct type from org where city=" + sqlLiteral(city) + ";";
}

QByteArray citiesAndTypes()
{
    return "select city, type from org;";
}

QByteArray selectByCity(const QString &city)
{
    return "select * from org where city=" + sqlLiteral(city) + ";";
}

QByteArray selectByTypeInCity(const QString &type, const QString &city)
{
    return "select * from org where type=" + sqlLiteral(type) + " and city=" + sqlLiteral(city) + ";";
}

QByteArray searchIn(SearchColumn column, const QString &fragment)
{
    // The fragment is wrapped in % before it is quoted, so "ab" becomes '%ab%', and any % or _
    // inside it stays a wildcard.
    return "select * from org where " + columnOf(column) + " like " + sqlLiteral(u'%' + fragment + u'%') + ";";
}

QByteArray selectByNationality(const QString &nationality)
{
    return "select * from org where etn=" + sqlLiteral(nationality) + ";";
}

QByteArray referenceTable(ReferenceList list)
{
    // Cities, and any value outside the enum, falls through to "city".
    switch (list) {
    case ReferenceList::Categories:
        return "cat";
    case ReferenceList::Nationalities:
        return "dias";
    case ReferenceList::Cities:
        break;
    }
    return "city";
}

QByteArray selectReferences(ReferenceList list)
{
    return "select * from " + referenceTable(list) + ";";
}

QByteArray insertReference(ReferenceList list, const QString &name)
{
    return "insert into " + referenceTable(list) + "(name) values(" + sqlLiteral(name) + ");";
}

QByteArray renameReference(ReferenceList list, RecordId record, const QString &name)
{
    return "update " + referenceTable(list) + " set name=" + sqlLiteral(name) + " where id=" + id(record) + ";";
}

QByteArray deleteReference(ReferenceList list, RecordId record)
{
    return "delete from " + referenceTable(list) + " where id=" + id(record) + ";";
}

QByteArray scanForRepeats()
{
    // Column 0 is id and columns 1 to 6 hold the six texts in orgColumns' order.
    return "select id," + columnNames() + " from org;";
}

QByteArray recordById()
{
    // Without id, columns 0 to 5 are the texts, which is how checkShownRecord reads them.
    return "select " + columnNames() + " from org where id=?1;";
}

QByteArray insertBound()
{
    // This has no semicolon, and parameters ?1 to ?6 follow orgColumns' order, as bindText calls
    // must.
    return "insert into org(" + columnNames() + ") values(" + columnParameters() + ")";
}

QByteArray beginWriting()
{
    return "begin immediate;";
}

QByteArray commit()
{
    return "commit;";
}

QByteArray rollback()
{
    return "rollback;";
}

} // namespace tarmelon::statements
