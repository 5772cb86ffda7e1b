// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's list taken along: a row copied, the list saved as a CSV
// table, an Excel workbook or a PDF, or printed, each from what the list
// shows now and named by what it shows.
#include "ui/windows/ListOutput.h"

#include "export/ListAsPrintout.h"
#include "export/ListFileFormats.h"
#include "export/RowClipboard.h"
#include "export/XlsxCellText.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/ProgramSettings.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/widgets/WorkProgress.h"
#include "ui/windows/ListDescription.h"
#include "ui/windows/MainWindowAccess.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString LastFileTypeKey = u"list/fileType"_s;

// Qt's views copy their current cell on Ctrl+C by themselves. The list copies
// its selected row, by its command, or nothing: without a selection the
// command is off and the key is swallowed here.
class CopyKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

ListOutput::ListOutput(MainWindowAccess &window, QAbstractItemView *list, const Commands &commands)
    : m_window(window)
{
    // The list's own menu, also from the keyboard (the menu key, Shift+F10).
    list->addActions({commands.copyRow, commands.saveListAs, commands.printList});
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    list->installEventFilter(new CopyKeyFilter(list));
    // Without a selected row there is nothing to copy, and Ctrl+C leaves the
    // clipboard alone.
    const auto followSelection = [this, copyRow = commands.copyRow] {
        copyRow->setEnabled(m_window.selectedRow() >= 0);
    };
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, followSelection);
    connect(m_window.resultList(), &QAbstractItemModel::modelReset, this, followSelection);
    followSelection();
    connectGuarded(commands.copyRow, &QAction::triggered, this, &ListOutput::copySelectedRow);
    connectGuarded(commands.saveListAs, &QAction::triggered, this, &ListOutput::saveListAs);
    connectGuarded(commands.printList, &QAction::triggered, this, &ListOutput::printList);
}

void ListOutput::copySelectedRow()
{
    const int row = m_window.selectedRow();
    if (row < 0)
        return;
    const ResultListModel &shown = *m_window.resultList();
    QStringList cells;
    for (int column = 0; column < ResultListModel::CellCount; ++column)
        cells.append(shown.cellText(row, column));
    QGuiApplication::clipboard()->setMimeData(tarmelon::rowAsClipboardData(shown.asShownList().headings(), cells));
}

void ListOutput::saveListAs()
{
    if (m_saveFolder.isEmpty()) {
        m_saveFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (m_saveFolder.isEmpty() || !QDir(m_saveFolder).exists())
            m_saveFolder = QDir::homePath();
    }
    const std::span<const tarmelon::ListFileFormat> formats = tarmelon::listFileFormats();
    QStringList filters;
    for (const tarmelon::ListFileFormat &format : formats)
        filters.append(format.filter);
    // The type chosen last time, across starts: a person keeps to one.
    const std::unique_ptr<QSettings> settings = programSettings();
    const QString lastFilter = settings->value(LastFileTypeKey).toString();
    const auto last = std::find_if(formats.begin(), formats.end(),
                                   [&](const tarmelon::ListFileFormat &format) { return format.filter == lastFilter; });
    const tarmelon::ListFileFormat &offered = last == formats.end() ? formats.front() : *last;
    const Dialogs::FileChoice choice = Dialogs::chooseFile(
        {true, u"Сохранить список как"_s,
         QDir(m_saveFolder).filePath(m_window.listDescription().fileName() + u'.' + offered.suffix), filters,
         offered.filter});
    if (choice.path.isEmpty())
        return;
    QString path = choice.path;
    const tarmelon::ListFileFormat &format = tarmelon::formatToSave(path, choice.filter);
    settings->setValue(LastFileTypeKey, format.filter);
    m_saveFolder = QFileInfo(path).absolutePath();

    const tarmelon::ShownList &list = m_window.resultList()->asShownList();
    const QString shownPath = QDir::toNativeSeparators(path);
    WorkProgress saving(u"Сохранение списка в файл «%1»…"_s.arg(shownPath), worthShowingProgress(list.rowCount()));
    const tarmelon::Progress progress = saving.progress();
    const tarmelon::ExportResult result = format.write(list, {m_window.listDescription().title(), QDate::currentDate()},
                                                       path, progress);
    saving.close();
    if (result.cancelled) {
        m_window.showStatusMessage(u"Сохранение отменено: файл не записан"_s);
        return;
    }
    if (!result.ok) {
        Dialogs::error(u"Не удалось сохранить список в файл «%1». %2"_s.arg(shownPath, result.errorText));
        return;
    }
    m_window.showStatusMessage(u"Список сохранён в файл «%1»"_s.arg(shownPath));
    if (result.cellsCut > 0) {
        const QLocale russian(QLocale::Russian);
        Dialogs::information(u"Список сохранён в файл «%1», но в ячейке книги Excel помещается не больше %2 знаков, "
                             "и более длинный текст в ней обрезан. Обрезано ячеек: %3. Таблица CSV и документ PDF "
                             "сохраняют такой текст целиком."_s.arg(shownPath,
                                                                    russian.toString(tarmelon::ExcelCellCharacterLimit),
                                                                    russian.toString(result.cellsCut)));
    }
}

void ListOutput::printList()
{
    const tarmelon::ShownList &list = m_window.resultList()->asShownList();
    const QString title = m_window.listDescription().title();
    const QDate today = QDate::currentDate();
    QPrinter printer(QPrinter::HighResolution);
    tarmelon::useListPageLayout(printer);
    printer.setDocName(title);
    // No parent, as every box of the program; modal to the whole program, so
    // that the list stays as it is while its pages are shown.
    QPrintPreviewDialog preview(&printer);
    preview.setWindowTitle(u"Печать: "_s + title);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter *pages) {
        runGuarded([&] {
            WorkProgress laying(u"Подготовка страниц…"_s, worthShowingProgress(list.rowCount()));
            const tarmelon::ExportResult result = tarmelon::writeListAsPrintout(list, title, today, *pages,
                                                                                laying.progress());
            laying.close();
            if (!result.ok && !result.cancelled)
                Dialogs::error(u"Не удалось напечатать список. %1"_s.arg(result.errorText));
        });
    });
    preview.exec();
}
