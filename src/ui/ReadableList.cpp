#include "ui/ReadableList.h"

#include "ui/Guarded.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>
#include <QTimer>

namespace {

void keepCurrentCell(QAbstractItemView *list)
{
    const QAbstractItemModel *model = list->model();
    if (model->rowCount(list->rootIndex()) > 0 && !list->currentIndex().isValid())
        list->selectionModel()->setCurrentIndex(model->index(0, 0, list->rootIndex()),
                                                QItemSelectionModel::NoUpdate);
}

} // namespace

void announceCurrentItemLater(QAbstractItemView *view, int pauseMs)
{
    QTimer::singleShot(pauseMs, view, [view] {
        runGuarded([view] {
            const QModelIndex current = view->currentIndex();
            if (!current.isValid() || !view->hasFocus())
                return;
            // The view tells of a new current item itself, and knows how its
            // items are numbered for a screen reader: it is made to tell again.
            QItemSelectionModel *selection = view->selectionModel();
            QSignalBlocker quiet(selection);
            selection->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
            quiet.unblock();
            selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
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
        keepCurrentCell(m_list);
        announceCurrentItemLater(m_list);
    }
    return QObject::eventFilter(watched, event);
}
