// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
