/*
 * Turns the main window's result list into one text line per row: the record id, then every cell
 * of that row, all joined by bars.
 */
#include "support/ListedRows.h"

#include "ui/ResultListModel.h"
#include "ui/Unit1.h"

QStringList listedRows(const TForm1 *form)
{
    QStringList rows;
    const ResultListModel *model = form->resultList();
    for (int row = 0; row < model->rowCount(); ++row) {
        // The row's id comes from Ids at the same index, so Ids must hold an entry for every row
        // the model reports.
        QStringList cells{QString::number(form->Ids.at(static_cast<std::size_t>(row)))};
        for (int column = 0; column < ResultListModel::CellCount; ++column)
            cells.append(model->cellText(row, column));
        rows.append(cells.join(u'|'));
    }
    return rows;
}
