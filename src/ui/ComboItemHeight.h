#pragma once

class QComboBox;

// Gives every item of a combo box's drop-down part the same height in pixels,
// whatever the style would choose.
void setComboItemHeight(QComboBox *comboBox, int height);
