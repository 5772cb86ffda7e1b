// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

class QTableView;
class QTreeWidget;
class TForm1;

// Another program with the same catalogue open (a second window of this one,
// say) may change it at any time. The main window then shows what is there
// now: when it is activated, and every interval while it is shown, the
// catalogue's data version is read (the engine answers it from memory, so
// the check costs next to nothing), and when it moved, the list runs again
// what filled it and the tree is built again. The selected record, the
// scrolled place, the open cities and the node picked stay where they still
// are. Never while a box of ours asks something: what the person is asked
// about must not change under them; the write that follows checks for itself.
class ChangeFollower : public QObject
{
public:
    static constexpr std::chrono::milliseconds interval{1000};

    ChangeFollower(TForm1 &window, QTableView *list, QTreeWidget *tree);

    // A catalogue was opened: what its connection sees now is the start.
    void catalogueOpened();
    // Follows a change made elsewhere since the last look; true when there was one.
    bool followChanges();
    // Shows the list and the tree again from the catalogue, keeping the
    // person's place in both.
    void showAgain();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mayShowAgainNow() const;

    TForm1 &m_window;
    QTableView *m_list;
    QTreeWidget *m_tree;
    QTimer m_timer;
    std::optional<qint64> m_seenVersion;
};
