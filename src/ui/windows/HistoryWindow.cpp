// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/HistoryWindow.h"

#include "ui_HistoryWindow.h"

#include "ui/widgets/Guarded.h"
#include "ui/widgets/InterfaceFont.h"
#include "ui/widgets/ShowWindow.h"
#include "ui/windows/EditHistory.h"

#include <QHeaderView>
#include <QPalette>
#include <QWindow>

using namespace Qt::StringLiterals;
using tarmelon::HistoryStep;

namespace {

// The order must match the order of the texts rowTexts returns, because fill puts the i-th text
// into column i and checks NameColumn and RecordsColumn by that same index.
enum Column { TimeColumn, WhatColumn, NameColumn, RecordsColumn };

// A step's row as the table shows it, its time in the local time of day.
QStringList rowTexts(const HistoryStep &step)
{
    // A step that has been taken back keeps its kind text and gets the mark appended, so it still
    // reads as what was done.
    QString what = tarmelon::stepKindText(step.kind);
    if (step.undone)
        what += u" (отменено)"_s;
    // The time is converted to local time before it is formatted as day.month.four-digit year and
    // 24-hour hours:minutes; the record count is shown as a plain number.
    return {step.time.toLocalTime().toString(u"dd.MM.yyyy HH:mm"_s), what, step.name, QString::number(step.records)};
}

} // namespace

// m_history is held by reference, so the EditHistory must outlive this window.
HistoryWindow::HistoryWindow(EditHistory &history, QWidget *parent)
    : QDialog(parent)
    , m_history(history)
    , ui(std::make_unique<Ui::HistoryWindow>())
{
    ui->setupUi(this);
    setFont(interfaceFont());
    QHeaderView *header = ui->StepTable->horizontalHeader();
    // Every column is sized to its contents except the name column, which takes whatever width is
    // left.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    connectGuarded(ui->UndoThroughButton, &QPushButton::clicked, this, &HistoryWindow::undoThroughChosen);
    connect(ui->CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connectGuarded(ui->StepTable, &QTableWidget::itemSelectionChanged, this, &HistoryWindow::chosenChanged);
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::showSteps(std::vector<HistoryStep> steps)
{
    m_steps = std::move(steps);
    // The steps come newest first, so the current cell starts on the front step; with no steps
    // there are no rows, and the id passed matches nothing.
    fill(m_steps.empty() ? 0 : m_steps.front().id);
    // The modality is set before the window is shown, so the main window takes no input while the
    // list is open.
    setWindowModality(Qt::WindowModal);
    ui->StepTable->setFocus();
    showWindow(this);
    // Qt counts a window shown over its parent as active while the parent is,
    // and so would not ask for the keyboard for it.
    windowHandle()->requestActivate();
}

void HistoryWindow::fill(qint64 currentStepId)
{
    QTableWidget *table = ui->StepTable;
    // Every fill rebuilds all cells, so the row count always equals m_steps.size() and row i shows
    // m_steps[i].
    table->clearContents();
    table->setRowCount(static_cast<int>(m_steps.size()));
    // A step taken back is greyed as well as said so: it is there to be done
    // again, no longer in the catalogue.
    const QBrush undoneText = palette().brush(QPalette::Disabled, QPalette::Text);
    // This stays -1 when no step has the id, and then no current cell is set.
    int current = -1;
    for (int row = 0; row < table->rowCount(); ++row) {
        const HistoryStep &step = m_steps[static_cast<std::size_t>(row)];
        const QStringList texts = rowTexts(step);
        for (int column = 0; column < texts.size(); ++column) {
            // setItem hands each cell to the table, which owns it from then on.
            auto *cell = new QTableWidgetItem(texts[column]);
            if (column == RecordsColumn)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (step.undone)
                cell->setForeground(undoneText);
            if (column == NameColumn)
                cell->setToolTip(step.name); // the column may cut it
            table->setItem(row, column, cell);
        }
        if (step.id == currentStepId)
            current = row;
    }
    if (current >= 0)
        table->setCurrentCell(current, 0);
    // This is called directly so that the button matches the new rows even if no selection signal
    // fires, for example when the current cell stays on the same row.
    chosenChanged();
}

const HistoryStep *HistoryWindow::chosen() const
{
    const QList<QTableWidgetSelectionRange> ranges = ui->StepTable->selectedRanges();
    if (ranges.isEmpty())
        return nullptr;
    // The rows map one-to-one onto m_steps in order, so the first selected range's top row indexes
    // it; at() throws if that row is past the end.
    return &m_steps.at(static_cast<std::size_t>(ranges.first().topRow()));
}

void HistoryWindow::chosenChanged()
{
    const HistoryStep *step = chosen();
    // Taking back through a step is offered only for a chosen step that is not already taken back.
    ui->UndoThroughButton->setEnabled(step != nullptr && !step->undone);
}

void HistoryWindow::undoThroughChosen()
{
    const HistoryStep *step = chosen();
    if (step == nullptr || step->undone)
        return;
    // The step is copied, because m_steps is replaced below and the pointer would then dangle.
    const HistoryStep target = *step;
    // This counts the steps not yet taken back whose id is not below the target's. For example,
    // with ids 5, 4 and 3 all live, choosing 3 gives 3; if 5 was already taken back, it gives 2.
    int later = 0;
    for (const HistoryStep &each : m_steps)
        later += each.id >= target.id && !each.undone ? 1 : 0;
    m_history.undoThrough(target, later);
    // The list is reloaded from the history, so the new marks and greying come from what was
    // actually taken back.
    m_steps = m_history.history().steps();
    // Filling with the target's id keeps the current cell on the step that was chosen.
    fill(target.id);
}
