// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/ListAndTree.h"

#include "ui/widgets/ResultListModel.h"
#include "ui/windows/Unit1.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Prefixes each row with the Ids entry at the same index, then the first `cells` cells joined by
// '|'. If the two counts differ, pairing by index would mislabel rows, so one warning line is
// returned instead.
QStringList listed(const TForm1 *form, int cells)
{
    const ResultListModel *model = form->resultList();
    if (static_cast<std::size_t>(model->rowCount()) != form->Ids.size())
        return {u"list and Ids out of step"_s};
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList line{QString::number(form->Ids.at(static_cast<std::size_t>(row)))};
        for (int column = 0; column < cells; ++column)
            line.append(model->cellText(row, column));
        rows.append(line.join(u'|'));
    }
    return rows;
}

} // namespace

QStringList listedRows(const TForm1 *form)
{
    return listed(form, ResultListModel::CellCount);
}

QStringList listedRows()
{
    return listedRows(Form1);
}

QStringList listedIdsAndNames(const TForm1 *form)
{
    // With one cell, a row of id 3 named X gives "3|X".
    return listed(form, 1);
}

// Reads only the model, without the Ids check that listed makes.
QStringList listedNames(const TForm1 *form)
{
    const ResultListModel *model = form->resultList();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->cellText(row, 0));
    return names;
}

// Reads two levels only: each top-level item, then its direct children. Deeper items are never
// written; when marked, they are only flagged through their parent.
QStringList treeLines(const QTreeWidget *tree, TreeMarks marks)
{
    const bool marked = marks == TreeMarks::States;
    QStringList lines;
    for (int city = 0; city < tree->topLevelItemCount(); ++city) {
        const QTreeWidgetItem *node = tree->topLevelItem(city);
        // A mark line goes before the node it concerns.
        if (marked && (node->isExpanded() || node->isSelected()))
            lines.append(u"!expanded or selected"_s);
        lines.append(node->text(0));
        for (int type = 0; type < node->childCount(); ++type) {
            const QTreeWidgetItem *child = node->child(type);
            if (marked && (child->childCount() != 0 || child->isSelected()))
                lines.append(u"!third level or selected"_s);
            lines.append(u"  "_s + child->text(0));
        }
    }
    return lines;
}
