// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QComboBox;

// A drop-down list as the windows use it: its list opens below the box and
// shows the combo box's maxVisibleItems at a time, scrolling for the rest,
// whatever the style would do (Fusion opens a non-editable box's list as a
// menu as tall as the screen); every item is the given height in pixels; and
// a screen reader hears it by its name or label, and its current item.
void setUpDropDownList(QComboBox *comboBox, int itemHeight);
