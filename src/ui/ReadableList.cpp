#include "ui/ReadableList.h"

#include "ui/Guarded.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace {

void keepCurrentCell(QAbstractItemView *list)
{
    const QAbstractItemModel *model = list->model();
    if (model->rowCount(list->rootIndex()) > 0 && !list->currentIndex().isValid())
        list->selectionModel()->setCurrentIndex(model->index(0, 0, list->rootIndex()),
                                                QItemSelectionModel::NoUpdate);
}

} // namespace

ReadableList::ReadableList(QAbstractItemView *list)
{
    list->setTabKeyNavigation(false);
    const auto keep = [list] { runGuarded([list] { keepCurrentCell(list); }); };
    m_rowsInserted = QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, keep);
    m_modelReset = QObject::connect(list->model(), &QAbstractItemModel::modelReset, list, keep);
    keepCurrentCell(list);
}

ReadableList::~ReadableList()
{
    QObject::disconnect(m_rowsInserted);
    QObject::disconnect(m_modelReset);
}
