// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/export/ListOfRows.h"

using namespace Qt::StringLiterals;

QStringList ListOfRows::mainWindowHeadings()
{
    return {u"Наименование"_s, u"Тип"_s, u"Председатель"_s, u"Город"_s, u"Адрес"_s, u"Народность"_s};
}

ListOfRows::ListOfRows(std::vector<Values> rows, QStringList headings)
    : m_rows(std::move(rows))
    , m_headings(std::move(headings))
{
}

tarmelon::ShownList::Row ListOfRows::row(qint64 index) const
{
    const Values &values = m_rows[static_cast<std::size_t>(index)];
    Row row;
    for (std::size_t column = 0; column < values.size(); ++column)
        row[column] = values[column];
    return row;
}
