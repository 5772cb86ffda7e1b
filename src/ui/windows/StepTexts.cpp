// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/StepTexts.h"

using namespace Qt::StringLiterals;
using tarmelon::HistoryStep;
using tarmelon::StepKind;

namespace {

// Beyond this a menu item grows wider than the window.
constexpr qsizetype LongestNameShown = 40;

QString phrase(const HistoryStep &step, const QString &name)
{
    switch (step.kind) {
    case StepKind::RecordAdded:
        return u"добавление «%1»"_s.arg(name);
    case StepKind::RecordChanged:
        return u"изменение «%1»"_s.arg(name);
    case StepKind::RecordDeleted:
        return u"удаление «%1»"_s.arg(name);
    case StepKind::Import:
        return u"импорт «%1» (%2)"_s.arg(name, recordCount(step.records));
    case StepKind::ReferenceStored:
        return u"запись в справочник «%1»"_s.arg(name);
    case StepKind::ReferenceDeleted:
        return u"удаление из справочника «%1»"_s.arg(name);
    }
    return name;
}

} // namespace

QString recordCount(qint64 records)
{
    const qint64 lastTwo = records % 100;
    const qint64 last = records % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return u"%1 записей"_s.arg(records);
    if (last == 1)
        return u"%1 запись"_s.arg(records);
    if (last >= 2 && last <= 4)
        return u"%1 записи"_s.arg(records);
    return u"%1 записей"_s.arg(records);
}

QString stepPhrase(const HistoryStep &step)
{
    const QString shown = step.name.size() > LongestNameShown ? step.name.left(LongestNameShown - 1) + u'…'
                                                              : step.name;
    return phrase(step, shown);
}

QString wholeStepPhrase(const HistoryStep &step)
{
    return phrase(step, step.name);
}

QString commandText(StepMove move, const std::optional<HistoryStep> &step)
{
    const QString verb = move == StepMove::Undo ? u"Отменить"_s : u"Повторить"_s;
    return step ? verb + u' ' + stepPhrase(*step) : verb;
}

QString movedText(StepMove move, const HistoryStep &step)
{
    return (move == StepMove::Undo ? u"Отменено: "_s : u"Повторено: "_s) + wholeStepPhrase(step);
}
