// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QComboBox;

// How a screen reader meets a drop-down list of ours. Qt names a non-editable
// combo box after its current item on this platform and leaves its caption
// (a group box's title, which a screen reader takes for a panel) unsaid, and
// with a label a screen reader finds no current item to say. This names the
// box by its accessible name, else by its label, and offers the current item
// as its text and value, which screen readers read for a drop-down list. A
// new item picked with the keys while the list is closed is heard too.
void makeDropDownListReadable(QComboBox *comboBox);
