// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeWidgetItem>

// A node of the city and type tree as a screen reader reads it: a city or a
// type is said as such (a type with its city), since nothing else would tell
// the two levels apart, and a node without text is read as «(пусто)». What is
// drawn stays the text alone.
class CityTypeNode : public QTreeWidgetItem
{
public:
    explicit CityTypeNode(const QString &text);

    QVariant data(int column, int role) const override;
};
