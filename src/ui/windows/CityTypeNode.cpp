// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/CityTypeNode.h"

using namespace Qt::StringLiterals;

namespace {

QString spoken(const QString &text)
{
    // An empty text is read out as «(пусто)», so the screen reader still says something for the
    // node.
    return text.isEmpty() ? u"(пусто)"_s : text;
}

} // namespace

CityTypeNode::CityTypeNode(const QString &text)
{
    setText(0, text);
}

QVariant CityTypeNode::data(int column, int role) const
{
    if (column == 0 && role == Qt::AccessibleTextRole)
        return spoken(text(0));
    // The level is read from the parent: a top-level node is a city, and a child is a type named
    // with its city's text.
    if (column == 0 && role == Qt::AccessibleDescriptionRole)
        return parent() == nullptr ? u"город"_s : u"тип организации, город "_s + spoken(parent()->text(0));
    // All other columns and roles go to the base class, including the displayed text.
    return QTreeWidgetItem::data(column, role);
}
