// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QComboBox;

// A closed drop-down list whose item the arrow keys (or typed letters) change
// is heard saying its new item. Qt tells a screen reader of the change only as
// a change of the box's name and of its list's selection, which screen readers
// pass over for a drop-down list; and a focus told again on the box alone is
// no news to them. So the focus is told on the list it opens and, once that
// has been heard, on the box again, which is then read with its new item.
// Lives as long as the box, its parent.
class DropDownNewItemFilter : public QObject
{
public:
    explicit DropDownNewItemFilter(QComboBox *comboBox);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tellTheNewItem();

    QComboBox *m_comboBox;
};
