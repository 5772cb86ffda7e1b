#pragma once

#include <QMetaObject>
#include <QObject>

class QAbstractItemView;
class QEvent;

// A screen reader takes a new focus on the object it is already on for no news.
// To have an item heard again the focus is told elsewhere first, and then, once
// that has been heard, on the item: this long after (ms), so that the two do
// not reach it together.
inline constexpr int PauseBetweenTwoFocusEvents = 150;

// Has a screen reader say the view's current item, as it does when the focus
// moves to that item, once the events now waiting have been handled (and the
// pause has passed). So it comes after the view's own announcement of taking
// the focus, which would otherwise be the last word: a screen reader keeps
// only the latest of the focus events that reach it together. Without a
// screen reader listening it does nothing, and it never moves the view.
void announceCurrentItemLater(QAbstractItemView *view, int pauseMs = 0);

// The item at the top of the view's visible part becomes current, in the
// first column, and the view stays where it is: where Qt's own views would
// take the first item of all and scroll to it.
void makeFirstVisibleItemCurrent(QAbstractItemView *view);

// Whether the event gives a view the focus by any way but a mouse press (Tab,
// a shortcut, the window coming back): a press makes its own current item.
bool takesFocusFromTheKeyboard(const QEvent *event);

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
// table widget's own model says it was reset while the widget is half destroyed,
// and must find no one listening (the sanitizer build caught that call).
class ReadableList : public QObject
{
public:
    explicit ReadableList(QAbstractItemView *list);
    ~ReadableList() override;
    ReadableList(const ReadableList &) = delete;
    ReadableList &operator=(const ReadableList &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_list;
    QMetaObject::Connection m_rowsInserted;
    QMetaObject::Connection m_modelReset;
};
