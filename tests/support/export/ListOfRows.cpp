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

ListOfRows ListOfRows::numbered(int count)
{
    ListOfRows list;
    // The number is padded to three digits with zeros: index 7 gives «Организация №007», and 1000
    // gives «Организация №1000».
    for (int index = 1; index <= count; ++index)
        list.add({u"Организация №%1"_s.arg(index, 3, 10, QChar(u'0')), u"Общество"_s, u"Иванов Пётр Сергеевич"_s,
                  u"Казань"_s, u"ул. Баумана, д. %1"_s.arg(index), u"Татары"_s});
    return list;
}

ListOfRows &ListOfRows::add(const QStringList &cells)
{
    Values row;
    // Cells beyond ColumnCount are dropped, and missing cells stay empty strings. Each cell is
    // stored as its UTF-8 bytes.
    for (int column = 0; column < ColumnCount && column < cells.size(); ++column)
        row[static_cast<std::size_t>(column)] = cells[column].toStdString();
    m_rows.push_back(std::move(row));
    return *this;
}

tarmelon::ShownList::Row ListOfRows::row(qint64 index) const
{
    // The index must lie between 0 and rowCount() - 1; it is not checked here.
    const Values &values = m_rows[static_cast<std::size_t>(index)];
    Row row;
    // Row is filled cell by cell from the stored bytes, so they reach the writer exactly as the
    // test gave them.
    for (std::size_t column = 0; column < values.size(); ++column)
        row[column] = values[column];
    return row;
}
