// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/SpreadsheetImport.h"

#include "core/CatalogueImport.h"
#include "core/StatementTexts.h"
#include "core/WholeFile.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/ProgramSettings.h"
#include "ui/widgets/WorkProgress.h"
#include "ui/windows/ImportSummary.h"
#include "ui/windows/ImportWindow.h"
#include "ui/windows/MainWindowAccess.h"
#include "ui/windows/StepWriting.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;
using tarmelon::CatalogueImport;

namespace {

// A file larger than this takes a moment to read through: its check shows
// its progress. (About ten thousand rows of a spreadsheet.)
constexpr qint64 LargeFileBytes = 1024 * 1024;
// Settings key of the folder the last chosen file came from.
const QString FolderKey = u"import/folder"_s;

// Paths are shown with the system's own separators, backslashes on Windows.
QString shownName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Opening of the error box; the list of problems found by the check follows it.
QString notLoaded(const QString &path)
{
    return u"Файл «%1» не загружен. "_s.arg(shownName(path));
}

} // namespace

// The command runs through the guard, so a failure inside the import is reported there instead of
// escaping the event loop.
SpreadsheetImport::SpreadsheetImport(MainWindowAccess &window, QAction *command)
    : m_window(window)
{
    connectGuarded(command, &QAction::triggered, this, &SpreadsheetImport::importFromSpreadsheet);
}

// Returns the chosen path, or an empty string when the person cancels.
QString SpreadsheetImport::chooseFile() const
{
    const std::unique_ptr<QSettings> settings = programSettings();
    QString folder = settings->value(FolderKey).toString();
    // A folder never remembered, or since removed, falls back to Documents.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const Dialogs::FileChoice file = Dialogs::chooseFile(
        {false,
         u"Импорт из таблицы"_s,
         folder,
         {u"Таблицы (*.csv *.xlsx *.ods)"_s, u"Таблица CSV (*.csv)"_s, u"Книга Excel (*.xlsx)"_s,
          u"Таблица LibreOffice (*.ods)"_s, u"Все файлы (*)"_s},
         {}});
    // Only a real choice is remembered; cancelling keeps the previous folder.
    if (!file.path.isEmpty())
        settings->setValue(FolderKey, QFileInfo(file.path).absolutePath());
    return file.path;
}

void SpreadsheetImport::importFromSpreadsheet()
{
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    // Before the import, which shares its bytes.
    tarmelon::WholeFile input;
    if (!input.read(path)) {
        Dialogs::error(u"Не удалось прочесть файл «%1»: %2"_s.arg(shownName(path), input.errorString()));
        return;
    }
    const QByteArray &bytes = input.bytes();

    // The import works on the bytes held by input, which outlives it in this function.
    CatalogueImport spreadsheet(bytes, QFileInfo(path).fileName());
    spreadsheet.setTrimEdgeSpaces(true);
    // The progress shows only above 1 MiB and closes when the check returns; the same lambda goes
    // to the import window, which can run the check again.
    const auto checked = [&] {
        WorkProgress reading(u"Чтение файла «%1»…"_s.arg(shownName(path)), bytes.size() > LargeFileBytes);
        return spreadsheet.check(m_window.connection(), reading.progress());
    };
    CatalogueImport::Check check = checked();
    // Cancelled from the progress display: nothing was written, so nothing is said.
    if (check.cancelled)
        return;
    // A workbook of several sheets opens the window whatever the first one
    // holds: another sheet may be the one to import.
    const bool sheetsToChoose = spreadsheet.sheetNames().size() > 1 && check.databaseError.isEmpty();
    // A file problem always stops the import; a header problem stops it only when there is no
    // other sheet to pick. Example: three sheets, the first without headers, opens the window.
    if (!check.fileProblem.isEmpty() || (!check.headerProblem.isEmpty() && !sheetsToChoose)) {
        Dialogs::error(notLoaded(path) + importsummary::problems(check));
        return;
    }
    if (!check.databaseError.isEmpty()) {
        Dialogs::plainError(check.databaseError);
        return;
    }
    // Unreadable lines refuse the whole file, since the import adds all rows or none.
    if (check.lineProblemCount > 0 && !sheetsToChoose) {
        Dialogs::error(u"Файл «%1» не загружен: в нём есть строки, которые не удалось прочесть. "
                       "Ничего не добавлено.\n"_s.arg(shownName(path))
                       + importsummary::problems(check));
        return;
    }
    // Zero rows to add has two causes: no data under the headers, or every row already in the
    // catalogue (rowsRepeated above 0).
    if (check.canStore() && check.rowsToAdd == 0 && !sheetsToChoose) {
        Dialogs::information(
            check.rowsRepeated == 0
                ? u"В файле «%1» нет строк под заголовками столбцов: добавлять нечего."_s.arg(shownName(path))
                : u"В файле «%1» нет новых записей: каждая его строка уже есть в каталоге."_s.arg(shownName(path)));
        return;
    }

    // No parent, as the message boxes: modal to the whole program.
    ImportWindow window(QFileInfo(path).fileName(), spreadsheet, check, checked);
    if (window.exec() != QDialog::Accepted)
        return;
    // The window's check replaces the first one, as the person may have changed what is imported
    // there.
    check = window.check();

    // Every row added is one step, taken back and done again whole.
    StepWriting writing(m_window, StepWriting::Change::AddsRecordsOnly);
    // The box has already said why the catalogue cannot be written.
    if (!writing.canWrite())
        return;
    CatalogueImport::StoreResult stored;
    {
        // The block ends the progress display before any message box below appears.
        WorkProgress storing(u"Добавление записей из файла «%1»…"_s.arg(shownName(path)),
                             worthShowingProgress(check.rowsToAdd));
        // The rows go into the transaction that StepWriting holds, so they commit together with
        // the import's step.
        stored = spreadsheet.storeWithin(writing.transaction(), m_window.connection(), storing.progress());
    }
    // Returning without finish() takes back every row added so far.
    if (stored.cancelled) {
        m_window.showStatusMessage(u"Импорт отменён: ничего не добавлено"_s);
        return;
    }
    if (!stored.ok) {
        Dialogs::plainError(stored.errorText);
        return;
    }
    // On false the box has been shown and the rows are taken back; the step records the file name
    // and the count added.
    if (!writing.finish({tarmelon::StepKind::Import, QFileInfo(path).fileName(), stored.rowsAdded}))
        return;
    // Whatever the list was filtered to, it now shows every record, new rows included.
    m_window.listEveryRecordAndRebuildTree(tarmelon::statements::selectAll());
    m_window.showStatusMessage(u"Добавлено записей: %1"_s.arg(stored.rowsAdded));
}
