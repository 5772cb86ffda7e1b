// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ChangeHistory.h"

#include <QString>

// How the editing commands speak of a step of the change history: the menu's
// «Отменить удаление «Татарский культурный центр»», the status bar's
// «Отменено: импорт «организации.xlsx» (330 записей)».

// «5 записей», «21 запись», «3 записи».
QString recordCount(qint64 records);

// The step as a person would say it after «Отменить»: what was done, and to
// what. A long name is cut with «…», so that a menu item stays readable.
QString stepPhrase(const tarmelon::HistoryStep &step);
// The same with the name whole, for a tooltip.
QString wholeStepPhrase(const tarmelon::HistoryStep &step);

enum class StepMove { Undo, Redo };
// «Отменить …», or «Отменить» alone when there is no step to take back.
QString commandText(StepMove move, const std::optional<tarmelon::HistoryStep> &step);
// «Отменено: …» / «Повторено: …», for the status bar.
QString movedText(StepMove move, const tarmelon::HistoryStep &step);
