// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/CurrentItemAnnouncement.h"

#include "ui/widgets/Guarded.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QTimer>

namespace {

// Makes the index current where it stands: a view scrolls to a new current
// item, and a person who scrolled the view did so on purpose.
void makeCurrentInPlace(QAbstractItemView *view, const QModelIndex &index)
{
    const bool autoScroll = view->hasAutoScroll();
    view->setAutoScroll(false);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    view->setAutoScroll(autoScroll);
}

} // namespace

void makeFirstVisibleItemCurrent(QAbstractItemView *view)
{
    const QModelIndex top = view->indexAt(QPoint(0, 0));
    if (top.isValid())
        makeCurrentInPlace(view, top.siblingAtColumn(0));
}

bool takesFocusFromTheKeyboard(const QEvent *event)
{
    return event->type() == QEvent::FocusIn
           && static_cast<const QFocusEvent *>(event)->reason() != Qt::MouseFocusReason;
}

void announceCurrentItemLater(QAbstractItemView *view, int pauseMs)
{
    if (!QAccessible::isActive())
        return;
    QTimer::singleShot(pauseMs, view, [view] {
        runGuarded([view] {
            const QModelIndex current = view->currentIndex();
            if (!current.isValid() || !view->hasFocus() || !QAccessible::isActive())
                return;
            // The view tells of a new current item itself, and knows how its
            // items are numbered for a screen reader: it is made to tell again.
            QItemSelectionModel *selection = view->selectionModel();
            {
                const QSignalBlocker quiet(selection);
                selection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
            }
            makeCurrentInPlace(view, current);
        });
    });
}
