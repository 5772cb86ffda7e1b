// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

// Keys that the windows give their controls beyond what Qt's controls do.

// Escape closes (hides) the window, whichever of its controls has the focus,
// unless that control uses the key itself: an open drop-down list takes the
// first Escape to close.
void closeOnEscape(QWidget *window);

// Return or Enter on the control runs the handler, guarded, instead of what
// the control would do with the key (an item view only reports an activation,
// a closed drop-down list nothing at all). The keypad's Enter counts too. On a
// window it catches the keys its controls leave alone, as Escape above.
void onEnterKey(QWidget *control, std::function<void()> handler);

// Any of the keys, pressed without a modifier, on the control (or left alone
// by the controls of a window) runs the handler, guarded, instead.
void onKeys(QWidget *control, std::initializer_list<int> keys, std::function<void()> handler);
