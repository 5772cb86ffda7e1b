// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/ScreenReaderListFilter.h"

#include "ui/accessibility/CurrentItemAnnouncement.h"
#include "ui/widgets/Guarded.h"

#include <QAbstractItemView>
#include <QEvent>

namespace {

// Makes a current cell only when there is none, so an existing one is never moved.
void keepCurrentCell(QAbstractItemView *list)
{
    if (!list->currentIndex().isValid())
        makeFirstVisibleItemCurrent(list);
}

} // namespace

ScreenReaderListFilter::ScreenReaderListFilter(QAbstractItemView *list)
    : m_list(list)
{
    list->setTabKeyNavigation(false);
    // Runs after rows are added or the model is reset, but only while the list holds the focus.
    const auto keep = [list] {
        runGuarded([list] {
            if (list->hasFocus())
                keepCurrentCell(list);
        });
    };
    // The handles are kept so the destructor can cut exactly these two connections before the view
    // is destroyed.
    m_rowsInserted = QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, keep);
    m_modelReset = QObject::connect(list->model(), &QAbstractItemModel::modelReset, list, keep);
    list->installEventFilter(this);
}

ScreenReaderListFilter::~ScreenReaderListFilter()
{
    QObject::disconnect(m_rowsInserted);
    QObject::disconnect(m_modelReset);
    // The filter is not the view's child, so it takes itself off the view by hand.
    m_list->removeEventFilter(this);
}

bool ScreenReaderListFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Every FocusIn, by mouse or key, has the current row announced once the event is handled;
    // only a keyboard entry may create one.
    if (watched == m_list && event->type() == QEvent::FocusIn) {
        // A press makes its own row current; a current row made before it
        // would be under the pointer no longer once the press arrives.
        if (takesFocusFromTheKeyboard(event))
            keepCurrentCell(m_list);
        announceCurrentItemLater(m_list);
    }
    return QObject::eventFilter(watched, event);
}
