// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/ChangeFollower.h"

#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Guarded.h"
#include "ui/windows/Unit1.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Where the person is in the tree: the cities opened, and the node picked,
// by their texts, which is all that stays of a node built again.
struct TreePlace
{
    QStringList openCities;
    QString pickedCity;
    QString pickedType; // empty: the city itself, or nothing picked

    explicit TreePlace(const QTreeWidget *tree)
    {
        for (int city = 0; city < tree->topLevelItemCount(); ++city) {
            if (tree->topLevelItem(city)->isExpanded())
                openCities.append(tree->topLevelItem(city)->text(0));
        }
        if (const QTreeWidgetItem *picked = tree->currentItem()) {
            const QTreeWidgetItem *city = picked->parent() != nullptr ? picked->parent() : picked;
            pickedCity = city->text(0);
            if (picked != city)
                pickedType = picked->text(0);
        }
    }

    void restore(QTreeWidget *tree) const
    {
        for (int city = 0; city < tree->topLevelItemCount(); ++city) {
            QTreeWidgetItem *node = tree->topLevelItem(city);
            if (openCities.contains(node->text(0)))
                node->setExpanded(true);
            if (node->text(0) != pickedCity)
                continue;
            QTreeWidgetItem *picked = node;
            for (int type = 0; !pickedType.isEmpty() && type < node->childCount(); ++type) {
                if (node->child(type)->text(0) == pickedType)
                    picked = node->child(type);
            }
            tree->setCurrentItem(picked);
        }
    }
};

} // namespace

ChangeFollower::ChangeFollower(TForm1 &window, QTableView *list, QTreeWidget *tree)
    : QObject(&window)
    , m_window(window)
    , m_list(list)
    , m_tree(tree)
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, [this] { runGuarded([this] { followChanges(); }); });
    window.installEventFilter(this);
}

void ChangeFollower::catalogueOpened()
{
    m_seenVersion = m_window.Db.dataVersion();
}

bool ChangeFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window) {
        switch (event->type()) {
        case QEvent::Show:
            m_timer.start();
            break;
        case QEvent::Hide:
            m_timer.stop();
            break;
        case QEvent::WindowActivate:
            runGuarded([this] { followChanges(); });
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ChangeFollower::mayShowAgainNow() const
{
    // A real box or file dialog is modal; a progress window of long work is
    // too, and the work it shows may be reading the list.
    return !Dialogs::isShowing() && QApplication::activeModalWidget() == nullptr
           && QApplication::activePopupWidget() == nullptr;
}

bool ChangeFollower::followChanges()
{
    if (!mayShowAgainNow())
        return false;
    // Nothing is known when the file cannot be read now: the list stays as
    // it is, and no box says so every second.
    const std::optional<qint64> version = m_window.Db.dataVersion();
    if (!version || version == m_seenVersion)
        return false;
    m_seenVersion = version;
    showAgain();
    return true;
}

void ChangeFollower::showAgain()
{
    const std::optional<tarmelon::RecordId> selected = m_window.selectedRecordId();
    const int scrolledDown = m_list->verticalScrollBar()->value();
    const int scrolledAcross = m_list->horizontalScrollBar()->value();
    const TreePlace treePlace(m_tree);

    m_window.runListStatementAgain();
    m_window.FillTree();

    treePlace.restore(m_tree);
    if (selected) {
        const auto found = std::find(m_window.Ids.begin(), m_window.Ids.end(), *selected);
        if (found != m_window.Ids.end())
            m_list->selectRow(static_cast<int>(found - m_window.Ids.begin()));
    }
    m_list->verticalScrollBar()->setValue(scrolledDown);
    m_list->horizontalScrollBar()->setValue(scrolledAcross);
}
