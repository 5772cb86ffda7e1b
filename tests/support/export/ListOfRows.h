// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShownList.h"

#include <QStringList>

#include <array>
#include <string>
#include <vector>

// A shown list made of rows a test gives, as any bytes (well-formed UTF-8 or
// not), under the main window's headings unless the test names others.
class ListOfRows : public tarmelon::ShownList
{
public:
    using Values = std::array<std::string, ColumnCount>;

    static QStringList mainWindowHeadings();

    explicit ListOfRows(std::vector<Values> rows = {}, QStringList headings = mainWindowHeadings());
    // Rows named «Организация №001» and on, each cell one short line.
    static ListOfRows numbered(int count);

    void append(Values row) { m_rows.push_back(std::move(row)); }
    // Up to six cells as texts; missing ones are empty.
    ListOfRows &add(const QStringList &cells);

    QStringList headings() const override { return m_headings; }
    qint64 rowCount() const override { return static_cast<qint64>(m_rows.size()); }
    Row row(qint64 index) const override;

private:
    std::vector<Values> m_rows;
    QStringList m_headings;
};
