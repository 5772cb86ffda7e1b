// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/StepTexts.h"

#include "core/RussianCount.h"

using namespace Qt::StringLiterals;
using tarmelon::HistoryStep;
using tarmelon::StepKind;

namespace {

// Beyond this a menu item grows wider than the window.
constexpr qsizetype LongestNameShown = 40;

// The kind picks the wording; only an import also states how many records it added.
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
    // Reached only by a kind value outside the cases above: the bare name is shown.
    return name;
}

} // namespace

QString recordCount(qint64 records)
{
    return tarmelon::russianCount(records, u"запись", u"записи", u"записей");
}

QString stepPhrase(const HistoryStep &step)
{
    // Example: a 50-character name keeps its first 39 characters plus «…», 40 in all; a name of
    // exactly 40 characters is shown whole.
    const QString shown = step.name.size() > LongestNameShown ? step.name.left(LongestNameShown - 1) + u'…' : step.name;
    return phrase(step, shown);
}

QString wholeStepPhrase(const HistoryStep &step)
{
    return phrase(step, step.name);
}

QString commandText(StepMove move, const std::optional<HistoryStep> &step)
{
    const QString verb = move == StepMove::Undo ? u"Отменить"_s : u"Повторить"_s;
    // Without a step the bare verb is shown, such as «Отменить».
    return step ? verb + u' ' + stepPhrase(*step) : verb;
}

QString movedText(StepMove move, const HistoryStep &step)
{
    // The whole name is used, as the status bar has room for it.
    return (move == StepMove::Undo ? u"Отменено: "_s : u"Повторено: "_s) + wholeStepPhrase(step);
}
