// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/windows/EditHistory.h"

#include <QStringList>

#include <memory>

class MainWindowAccess;
class QAction;
class QMenu;
class QStatusBar;
class QTableView;
class QTreeWidget;

// The main window's editing mode, asked for on the command line (--edit): the
// commands that are otherwise hidden are shown, with their keys, the import
// from a spreadsheet among them, and the status bar says that changes are
// stored at once. Until it is enabled the window stays as it starts. It also
// gives the record editor what it completes from.
class EditingMode
{
public:
    // The form's controls the mode shows or adds keys to.
    struct Controls
    {
        QAction *addRecord;
        QAction *changeRecord;
        QAction *deleteRecord;
        QAction *newCatalogue; // «Файл → Создать каталог…»
        QMenu *referenceListsMenu;
        QMenu *recordsMenu;
        QTableView *list;
        QStatusBar *statusBar;
        const QTreeWidget *tree;
        EditHistoryCommands editMenu; // «Правка», undo and redo
    };

    EditingMode(MainWindowAccess &window, const Controls &controls);
    ~EditingMode();

    void enable();
    // The undo and redo of the mode, made when it is enabled.
    EditHistory *editHistory() const { return m_editHistory.get(); }
    // Another catalogue was opened: its history is its own, and whether it
    // can be kept is judged again (that file may not be writable).
    void catalogueOpened();

    // The cities and the types of the catalogue as the tree holds them: each
    // once, in alphabetical order, letter case aside, empty ones left out.
    QStringList citiesInTheTree() const;
    QStringList typesInTheTree() const;

private:
    MainWindowAccess &m_window;
    Controls m_controls;
    std::unique_ptr<EditHistory> m_editHistory;
    bool m_enabled = false;
};
