// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Draws items as Qt does and, when the pointer rests on an item whose text is
// cut short with "…", shows the whole text in a tooltip. An item that shows in
// full gets none: the tooltip would only repeat it.
class WholeTextToolTipDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Whether the item's text is cut short in the given option's room.
    bool isCut(const QStyleOptionViewItem &option, const QModelIndex &index) const;
};
