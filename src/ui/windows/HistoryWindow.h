// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ChangeHistory.h"

#include <QDialog>

#include <memory>
#include <vector>

class EditHistory;
namespace Ui {
class HistoryWindow;
}

// «Правка → Журнал изменений…»: the steps of the change history, newest
// first, each with its time, what was done, the record's or the file's name
// and how many records; the steps taken back marked as such. From here a
// person takes back every step down to a chosen one. While it shows, the main
// window takes no input: the list stays as the steps say.
class HistoryWindow : public QDialog
{
public:
    HistoryWindow(EditHistory &history, QWidget *parent);
    ~HistoryWindow() override;

    // Lists the steps and shows the window with the keyboard on the newest.
    void showSteps(std::vector<tarmelon::HistoryStep> steps);

private:
    void undoThroughChosen();
    void chosenChanged();
    void fill(qint64 currentStepId);
    const tarmelon::HistoryStep *chosen() const;

    EditHistory &m_history;
    std::unique_ptr<Ui::HistoryWindow> ui;
    std::vector<tarmelon::HistoryStep> m_steps;
};
