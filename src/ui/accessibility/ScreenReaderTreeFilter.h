// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QTreeWidgetItem;

class QTreeWidget;

// The tree as a screen reader user meets it: entering it says its current
// node (from the keyboard, the first node in sight when none is current, the
// tree not moved for it), and opening or closing the current node is heard.
class ScreenReaderTreeFilter : public QObject
{
public:
    explicit ScreenReaderTreeFilter(QTreeWidget *tree);
    ~ScreenReaderTreeFilter() override;
    ScreenReaderTreeFilter(const ScreenReaderTreeFilter &) = delete;
    ScreenReaderTreeFilter &operator=(const ScreenReaderTreeFilter &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void nodeOpenedOrClosed(QTreeWidgetItem *node);

    QTreeWidget *m_tree;
};
