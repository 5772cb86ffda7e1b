// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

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
        QMenu *referenceListsMenu;
        QMenu *recordsMenu;
        QTableView *list;
        QStatusBar *statusBar;
        const QTreeWidget *tree;
    };

    explicit EditingMode(const Controls &controls);

    void enable();

    // The cities and the types of the catalogue as the tree holds them: each
    // once, in alphabetical order, letter case aside, empty ones left out.
    QStringList citiesInTheTree() const;
    QStringList typesInTheTree() const;

private:
    Controls m_controls;
    bool m_enabled = false;
};
