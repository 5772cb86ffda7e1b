// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's import of a spreadsheet: a CSV file, checked whole, its
// new rows stored as records after the person agrees, all or nothing.
#include "ui/windows/SpreadsheetImport.h"

#include "core/CatalogueImport.h"
#include "core/StatementTexts.h"
#include "core/WholeFile.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/WorkProgress.h"
#include "ui/windows/MainWindowAccess.h"
#include "ui/windows/StepWriting.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// A file larger than this takes a moment to read through: its check shows
// its progress. (About ten thousand rows of a spreadsheet.)
constexpr qint64 LargeFileBytes = 1024 * 1024;

QString shownName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted.append(u"«"_s + name + u"»"_s);
    return quoted.join(u", "_s);
}

QString problemsText(const QString &path, const tarmelon::CatalogueImport::Check &check)
{
    QStringList lines{u"Файл «%1» не загружен: в нём есть строки, которые не удалось прочесть. "
                      "Ничего не добавлено."_s.arg(shownName(path))};
    for (const tarmelon::CatalogueImport::LineProblem &problem : check.lineProblems)
        lines.append(problem.description());
    const qint64 more = check.lineProblemCount - static_cast<qint64>(check.lineProblems.size());
    if (more > 0)
        lines.append(u"И ещё строк с ошибками: %1."_s.arg(more));
    return lines.join(u'\n');
}

QString questionText(const QString &path, const tarmelon::CatalogueImport::Check &check)
{
    QStringList lines{u"Из файла «%1» будет добавлено записей: %2."_s.arg(shownName(path)).arg(check.rowsToAdd)};
    if (check.rowsRepeated > 0)
        lines.append(u"Пропущено строк, которые повторяют записи каталога: %1."_s.arg(check.rowsRepeated));
    if (check.rowsRepeatedInFile > 0)
        lines.append(u"Пропущено строк, которые повторяют строки выше в том же файле: %1."_s.arg(
            check.rowsRepeatedInFile));
    if (!check.unknownColumns.isEmpty())
        lines.append(u"Пропущены столбцы, которых нет в списке: %1."_s.arg(quotedList(check.unknownColumns)));
    lines.append(u"Добавить записи?"_s);
    return lines.join(u'\n');
}

} // namespace

SpreadsheetImport::SpreadsheetImport(MainWindowAccess &window, QAction *command)
    : m_window(window)
{
    connectGuarded(command, &QAction::triggered, this, &SpreadsheetImport::importFromSpreadsheet);
}

void SpreadsheetImport::importFromSpreadsheet()
{
    const Dialogs::FileChoice file = Dialogs::chooseFile(
        {false, u"Импорт из таблицы"_s, {}, {u"Таблица CSV (*.csv)"_s, u"Все файлы (*)"_s}});
    if (file.path.isEmpty())
        return;
    // Before the import, which shares its bytes.
    tarmelon::WholeFile input;
    if (!input.read(file.path)) {
        Dialogs::error(u"Не удалось прочесть файл «%1»: %2"_s.arg(shownName(file.path), input.errorString()));
        return;
    }
    const QByteArray &bytes = input.bytes();

    tarmelon::CatalogueImport spreadsheet(bytes);
    tarmelon::CatalogueImport::Check check;
    {
        WorkProgress reading(u"Чтение файла «%1»…"_s.arg(shownName(file.path)), bytes.size() > LargeFileBytes);
        check = spreadsheet.check(m_window.connection(), reading.progress());
    }
    if (check.cancelled)
        return;
    if (!check.headerProblem.isEmpty()) {
        Dialogs::error(u"Файл «%1» не загружен. %2"_s.arg(shownName(file.path), check.headerProblem));
        return;
    }
    if (!check.databaseError.isEmpty()) {
        Dialogs::plainError(check.databaseError);
        return;
    }
    if (check.lineProblemCount > 0) {
        Dialogs::error(problemsText(file.path, check));
        return;
    }
    if (check.rowsToAdd == 0 && check.rowsRepeated == 0) {
        Dialogs::information(
            u"В файле «%1» нет строк под заголовками столбцов: добавлять нечего."_s.arg(shownName(file.path)));
        return;
    }
    if (check.rowsToAdd == 0) {
        Dialogs::information(u"В файле «%1» нет новых записей: каждая его строка уже есть в каталоге."_s.arg(
            shownName(file.path)));
        return;
    }
    if (!Dialogs::askYesNo(questionText(file.path, check)))
        return;

    // Every row added is one step, taken back and done again whole.
    StepWriting writing(m_window, StepWriting::Change::AddsRecordsOnly);
    if (!writing.canWrite())
        return;
    tarmelon::CatalogueImport::StoreResult stored;
    {
        WorkProgress storing(u"Добавление записей из файла «%1»…"_s.arg(shownName(file.path)),
                             worthShowingProgress(check.rowsToAdd));
        stored = spreadsheet.store(m_window.connection(), storing.progress(),
                                   tarmelon::CatalogueImport::Transaction::CallersTransaction);
    }
    if (stored.cancelled) {
        m_window.showStatusMessage(u"Импорт отменён: ничего не добавлено"_s);
        return;
    }
    if (!stored.ok) {
        Dialogs::plainError(stored.errorText);
        return;
    }
    if (!writing.finish({tarmelon::StepKind::Import, QFileInfo(file.path).fileName(), stored.rowsAdded}))
        return;
    m_window.listEveryRecordAndRebuildTree(tarmelon::statements::selectAll());
    m_window.showStatusMessage(u"Добавлено записей: %1"_s.arg(stored.rowsAdded));
}
