// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class MainWindowAccess;
class QAbstractItemView;
class QAction;

// The main window's list taken along: its selected row copied, the whole list
// saved as a file or printed, always as it is shown now and named by what it
// shows. The commands are the form's; they are connected here, and offered in
// the list's own menu.
class ListOutput : public QObject
{
public:
    struct Commands
    {
        QAction *copyRow;
        QAction *saveListAs;
        QAction *printList;
    };

    ListOutput(MainWindowAccess &window, QAbstractItemView *list, const Commands &commands);

    void copySelectedRow();
    void saveListAs();
    void printList();

private:
    MainWindowAccess &m_window;
    QString m_saveFolder; // where the list was saved last
};
