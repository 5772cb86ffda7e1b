// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ChangeHistory.h"

#include <QObject>

#include <memory>

class HistoryWindow;
class MainWindowAccess;
class QAction;
class QMenu;

namespace tarmelon {
class Database;
}

// The menu «Правка» of the editing mode, as the main window's form holds it.
struct EditHistoryCommands
{
    QMenu *menu = nullptr;
    QAction *undo = nullptr;
    QAction *redo = nullptr;
    QAction *showHistory = nullptr;
    QAction *clearHistory = nullptr;
};

// Undo and redo in the editing mode: every change a person makes is a step
// of the catalogue's change history (written by StepWriting), which the menu
// «Правка» takes back and does again, naming the step, and which the history
// window lists. The main window owns it from the moment the mode begins;
// a QObject only so that its handlers go when it goes.
class EditHistory : public QObject
{
public:
    // Gives the commands their keys and their handlers. A catalogue that
    // cannot be written keeps no history: the commands stay disabled.
    EditHistory(MainWindowAccess &window, const EditHistoryCommands &commands);
    ~EditHistory() override;

    bool isKept() const { return m_history.isKept(); }
    tarmelon::Database &catalogue();
    tarmelon::ChangeHistory &history() { return m_history; }

    // The commands' texts and states as the history now is: after a step is
    // written, and whenever the menu opens (another program on the same
    // catalogue may have added steps).
    void nameCommands();

    void undo();
    void redo();
    // Takes back the chosen step and every later one, from the history window.
    void undoThrough(const tarmelon::HistoryStep &chosen, int stepsTakenBack);
    void showHistory();
    void clearHistory();

    // The window, once it was shown; for the tests.
    HistoryWindow *historyWindow() const { return m_historyWindow.get(); }

private:
    // After a move: a refusal said in a box; otherwise the list and the tree
    // as after a store, the record concerned selected, and the status bar
    // saying what was done.
    void moved(const tarmelon::HistoryMove &move, const QString &doneText);

    MainWindowAccess &m_window;
    EditHistoryCommands m_commands;
    tarmelon::ChangeHistory m_history;
    std::unique_ptr<HistoryWindow> m_historyWindow;
};
