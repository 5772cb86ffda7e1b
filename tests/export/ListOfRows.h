// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ShownList.h"

#include <QStringList>

#include <array>
#include <string>
#include <vector>

// A shown list held in memory, with the main window's six headings.
class ListOfRows : public tarmelon::ShownList
{
public:
    ListOfRows() = default;
    // Rows named «Организация №001» and on, each cell one short line.
    static ListOfRows numbered(int count);

    // Six cells; missing ones are empty.
    ListOfRows &add(const QStringList &cells);

    QStringList headings() const override;
    qint64 rowCount() const override;
    Row row(qint64 index) const override;

private:
    std::vector<std::array<std::string, ColumnCount>> m_rows;
};
