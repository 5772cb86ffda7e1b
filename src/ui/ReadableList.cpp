#include "ui/ReadableList.h"

#include "ui/Guarded.h"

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

void keepCurrentCell(QAbstractItemView *list)
{
    if (!list->currentIndex().isValid())
        makeFirstVisibleItemCurrent(list);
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

ReadableList::ReadableList(QAbstractItemView *list)
    : m_list(list)
{
    list->setTabKeyNavigation(false);
    const auto keep = [list] {
        runGuarded([list] {
            if (list->hasFocus())
                keepCurrentCell(list);
        });
    };
    m_rowsInserted = QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, keep);
    m_modelReset = QObject::connect(list->model(), &QAbstractItemModel::modelReset, list, keep);
    list->installEventFilter(this);
}

ReadableList::~ReadableList()
{
    QObject::disconnect(m_rowsInserted);
    QObject::disconnect(m_modelReset);
    m_list->removeEventFilter(this);
}

bool ReadableList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::FocusIn) {
        // A press makes its own row current; a current row made before it
        // would be under the pointer no longer once the press arrives.
        if (takesFocusFromTheKeyboard(event))
            keepCurrentCell(m_list);
        announceCurrentItemLater(m_list);
    }
    return QObject::eventFilter(watched, event);
}
