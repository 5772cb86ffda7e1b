// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/ScreenReaderTreeFilter.h"

#include "ui/accessibility/CurrentItemAnnouncement.h"
#include "ui/widgets/Guarded.h"

#include <QAccessible>
#include <QEvent>
#include <QTreeWidget>

ScreenReaderTreeFilter::ScreenReaderTreeFilter(QTreeWidget *tree)
    : m_tree(tree)
{
    tree->installEventFilter(this);
    const auto heard = [this](QTreeWidgetItem *node) { runGuarded([this, node] { nodeOpenedOrClosed(node); }); };
    connect(tree, &QTreeWidget::itemExpanded, this, heard);
    connect(tree, &QTreeWidget::itemCollapsed, this, heard);
}

ScreenReaderTreeFilter::~ScreenReaderTreeFilter()
{
    m_tree->removeEventFilter(this);
}

bool ScreenReaderTreeFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::FocusIn) {
        // As for the list: a key brings the person to the nodes they see; a
        // press makes its own node current.
        if (takesFocusFromTheKeyboard(event) && m_tree->currentItem() == nullptr)
            makeFirstVisibleItemCurrent(m_tree);
        announceCurrentItemLater(m_tree);
    }
    return QObject::eventFilter(watched, event);
}

void ScreenReaderTreeFilter::nodeOpenedOrClosed(QTreeWidgetItem *node)
{
    // Only what the person did to the node they are on: a rebuild or a
    // click elsewhere is no news of theirs.
    if (!QAccessible::isActive() || !m_tree->hasFocus() || node != m_tree->currentItem())
        return;
    // Qt passes on no change of a node's expanded state, and the node itself
    // is no news: the focus goes to the tree and then back to the node, which
    // is read with its new state.
    QAccessibleEvent onTheTree(m_tree, QAccessible::Focus);
    QAccessible::updateAccessibility(&onTheTree);
    announceCurrentItemLater(m_tree, PauseBetweenTwoFocusEvents);
}
