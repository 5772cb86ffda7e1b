#pragma once

#include <QMetaObject>

class QAbstractItemView;

// A list of rows as a keyboard or screen reader user meets it. Tab leaves the
// list for the next control, as it leaves every other one (a table view keeps
// it to step from cell to cell, and the list could not be left with it; the
// arrow keys still move through the rows). And whenever the list has rows one
// cell is current: that is the cell a screen reader reads when the list takes
// the focus, and the view makes one only the first time it takes the focus, so
// a list emptied and refilled would have none. The current cell is no
// selection: no row is marked by it. Made once the view has its model.
//
// The list stays so while this lives, and this must go before the view does: a
// table widget's own model says it was reset while the widget is half destroyed,
// and must find no one listening (the sanitizer build caught that call).
class ReadableList
{
public:
    explicit ReadableList(QAbstractItemView *list);
    ~ReadableList();
    ReadableList(const ReadableList &) = delete;
    ReadableList &operator=(const ReadableList &) = delete;

private:
    QMetaObject::Connection m_rowsInserted;
    QMetaObject::Connection m_modelReset;
};
