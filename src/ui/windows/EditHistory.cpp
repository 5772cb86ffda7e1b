// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/EditHistory.h"

#include "core/Database.h"
#include "core/StatementTexts.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Guarded.h"
#include "ui/windows/HistoryWindow.h"
#include "ui/windows/MainWindowAccess.h"
#include "ui/windows/StepTexts.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

// The history is kept only when the connection is writable; on a read-only catalogue the commands
// stay disabled.
EditHistory::EditHistory(MainWindowAccess &window, const EditHistoryCommands &commands)
    : m_window(window)
    , m_commands(commands)
    , m_history(window.connection(), !window.connection().isReadOnly())
{
    m_commands.undo->setShortcut(QKeySequence::Undo);
    // Both keys that people know for it, whichever they learnt.
    m_commands.redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // A name cut with «…» shows whole in the item's tooltip.
    m_commands.menu->setToolTipsVisible(true);
    connectGuarded(m_commands.undo, &QAction::triggered, this, &EditHistory::undo);
    connectGuarded(m_commands.redo, &QAction::triggered, this, &EditHistory::redo);
    connectGuarded(m_commands.showHistory, &QAction::triggered, this, &EditHistory::showHistory);
    connectGuarded(m_commands.clearHistory, &QAction::triggered, this, &EditHistory::clearHistory);
    // The history is read again each time the menu opens, so steps added by another program show
    // in the names.
    connectGuarded(m_commands.menu, &QMenu::aboutToShow, this, &EditHistory::nameCommands);
    // The commands get their first names here, so they are right before the menu is ever opened.
    nameCommands();
}

// Defaulted here, where HistoryWindow is a complete type; the header only declares it, and the
// unique_ptr needs the complete type to delete it.
EditHistory::~EditHistory() = default;

tarmelon::Database &EditHistory::catalogue()
{
    return m_window.connection();
}

void EditHistory::nameCommands()
{
    const std::optional<tarmelon::HistoryStep> undoable = m_history.nextUndo();
    const std::optional<tarmelon::HistoryStep> redoable = m_history.nextRedo();
    // The text names the step; the tooltip is the bare command text followed by the whole step
    // phrase, or stays empty when there is no step. The command is enabled only when there is a
    // step.
    const auto name = [](QAction *command, StepMove move, const std::optional<tarmelon::HistoryStep> &step) {
        command->setText(commandText(move, step));
        command->setToolTip(step ? commandText(move, std::nullopt) + u' ' + wholeStepPhrase(*step) : QString());
        command->setEnabled(step.has_value());
    };
    name(m_commands.undo, StepMove::Undo, undoable);
    name(m_commands.redo, StepMove::Redo, redoable);
    m_commands.showHistory->setEnabled(isKept());
    // Clearing is offered only when at least one step can be undone or redone.
    m_commands.clearHistory->setEnabled(undoable || redoable);
}

void EditHistory::undo()
{
    const tarmelon::HistoryMove move = m_history.undo();
    // With no step in the move, the status text is empty.
    moved(move, move.step ? movedText(StepMove::Undo, *move.step) : QString());
}

void EditHistory::redo()
{
    const tarmelon::HistoryMove move = m_history.redo();
    moved(move, move.step ? movedText(StepMove::Redo, *move.step) : QString());
}

void EditHistory::undoThrough(const tarmelon::HistoryStep &chosen, int stepsTakenBack)
{
    // stepsTakenBack changes only the text: for example, 3 adds «и все изменения после него
    // (шагов: 3)», while 1 adds nothing.
    const tarmelon::HistoryMove move = m_history.undoThrough(chosen.id);
    QString done = movedText(StepMove::Undo, chosen);
    if (stepsTakenBack > 1)
        done += u" и все изменения после него (шагов: %1)"_s.arg(stepsTakenBack);
    moved(move, done);
}

void EditHistory::moved(const tarmelon::HistoryMove &move, const QString &doneText)
{
    // The commands are named again before the result is checked, so even a refused move leaves
    // them matching the history.
    nameCommands();
    if (!move.ok) {
        Dialogs::warning(move.errorText);
        return;
    }
    // Every record is listed again and the tree rebuilt, then the record named by the move, if
    // any, is selected.
    m_window.listEveryRecordAndRebuildTree(tarmelon::statements::selectAll());
    if (move.record)
        m_window.selectRecord(*move.record);
    m_window.showStatusMessage(doneText);
}

void EditHistory::showHistory()
{
    // The window is made once and reused; each call fills it with the current steps.
    if (!m_historyWindow) {
        // Over the main window, the one whose menu bar holds «Правка».
        QWidget *menuBar = m_commands.menu->parentWidget();
        m_historyWindow = std::make_unique<HistoryWindow>(*this, menuBar ? menuBar->window() : nullptr);
    }
    m_historyWindow->showSteps(m_history.steps());
}

void EditHistory::clearHistory()
{
    if (!Dialogs::askYesNo(u"Очистить журнал изменений? Сделанные изменения останутся в каталоге, "
                           "но отменить их будет уже нельзя."_s))
        return;
    // A refused question returns above, before this point, so the history is cleared only after a
    // yes.
    const bool cleared = m_history.clear();
    nameCommands();
    if (!cleared) {
        Dialogs::plainError(m_history.errorText());
        return;
    }
    // An open history window is refilled; a hidden one is filled again when it is next shown.
    if (m_historyWindow && m_historyWindow->isVisible())
        m_historyWindow->showSteps(m_history.steps());
    m_window.showStatusMessage(u"Журнал изменений очищен"_s);
}
