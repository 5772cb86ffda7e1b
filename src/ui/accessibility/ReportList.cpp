// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/ReportList.h"

#include "ui/widgets/KeepSelectionVisible.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

// m_screenReaders is built before the header is set, from the same view, so the view must already
// have its model.
ReportList::ReportList(QTableView *view, std::initializer_list<int> columnWidths)
    : m_screenReaders(view)
{
    QHeaderView *header = view->horizontalHeader();
    header->setSectionsClickable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    int column = 0;
    // Widths go to columns 0, 1, 2 in order; columns beyond the list keep their size.
    for (const int width : columnWidths)
        header->resizeSection(column++, width);
    QHeaderView *rows = view->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Font height plus 4 pixels; Fixed mode keeps rows from ever being sized to their contents.
    rows->setDefaultSectionSize(view->fontMetrics().height() + 4);
    keepSelectionVisible(view);
}

int selectedRow(const QAbstractItemView *view)
{
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    // With several rows selected, the first in the selection model's list is taken.
    return rows.isEmpty() ? -1 : rows.first().row();
}
