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

void makeListReadable(QAbstractItemView *list)
{
    list->setTabKeyNavigation(false);
    const auto keep = [list] { runGuarded([list] { keepCurrentCell(list); }); };
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, keep);
    QObject::connect(list->model(), &QAbstractItemModel::modelReset, list, keep);
    keepCurrentCell(list);
}
