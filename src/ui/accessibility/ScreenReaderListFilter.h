// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>

class QAbstractItemView;

// A list of rows as a keyboard or screen reader user meets it. Tab leaves the
// list for the next control, as it leaves every other one (a table view keeps
// it to step from cell to cell, and the list could not be left with it; the
// arrow keys still move through the rows). Entering the list from the keyboard
// says its current row, and there is always one to say: the view makes a
// current cell only the first time it takes the focus, so a list emptied and
// refilled would have none. A current cell is kept while the list has the
// focus and made, at the first visible row, when it takes it by a key; a list
// refilled behind the person's back makes none, since a new current cell is
// announced as if the focus had moved there. The current cell is no
// selection: no row is marked by it, and the list is never scrolled for it.
// Made once the view has its model.
//
// The list stays so while this lives, and this must go before the view does: a
// table widget's own model says it was reset while the widget is half
// destroyed, and must find no one listening.
class ScreenReaderListFilter : public QObject
{
public:
    explicit ScreenReaderListFilter(QAbstractItemView *list);
    ~ScreenReaderListFilter() override;
    ScreenReaderListFilter(const ScreenReaderListFilter &) = delete;
    ScreenReaderListFilter &operator=(const ScreenReaderListFilter &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_list;
    QMetaObject::Connection m_rowsInserted;
    QMetaObject::Connection m_modelReset;
};
