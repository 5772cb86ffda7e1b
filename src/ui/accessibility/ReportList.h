// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/accessibility/ScreenReaderListFilter.h"

#include <initializer_list>

class QAbstractItemView;
class QTableView;

// A report-style list as the windows show it, beyond what its form sets:
// headings that sort nothing, the given column widths, rows one text line
// high at a fixed height (a million rows are then never measured), the
// selected row marked while another window has the focus, and the list as a
// keyboard or screen-reader user meets it. Made once the view has its model;
// it goes before the view does (see ScreenReaderListFilter).
class ReportList
{
public:
    ReportList(QTableView *view, std::initializer_list<int> columnWidths);

private:
    ScreenReaderListFilter m_screenReaders;
};

// The row of the list's selection, or -1 when no row is selected.
int selectedRow(const QAbstractItemView *view);
