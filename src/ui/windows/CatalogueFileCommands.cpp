// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/CatalogueFileCommands.h"

#include "core/CatalogueFileCheck.h"
#include "core/CatalogueLocations.h"
#include "core/CatalogueWriting.h"
#include "export/ReplacingFile.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/WorkProgress.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit3.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QStandardPaths>
#include <QStatusBar>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QStringList catalogueFilters{u"Каталог (*.db)"_s, u"Все файлы (*)"_s};

// A catalogue of a few megabytes is copied in a blink; a larger one shows how
// far the copy has got.
constexpr qint64 copyWorthShowing = 16 * 1024 * 1024;

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

// The file written under a temporary name beside its place, and put there only
// once whole: a failure leaves no file, and its box says what was not done and
// why. A cancel says nothing.
bool writeInPlace(const QString &path, const QString &notDone,
                  const std::function<tarmelon::CatalogueWriting(const QString &temporary)> &write)
{
    tarmelon::ReplacingFile file(path);
    if (!file.create()) {
        Dialogs::error(notDone + file.errorText());
        return false;
    }
    const tarmelon::CatalogueWriting written = write(file.temporaryPath());
    if (written.cancelled)
        return false;
    if (!written.ok) {
        Dialogs::error(notDone + written.errorText);
        return false;
    }
    if (!file.commit()) {
        Dialogs::error(notDone + file.errorText());
        return false;
    }
    return true;
}

QAction *newCommand(QObject *parent, const QString &name, const QString &text)
{
    auto *command = new QAction(text, parent);
    command->setObjectName(name);
    return command;
}

} // namespace

CatalogueFileCommands::CatalogueFileCommands(TForm1 &window, QMenu *fileMenu, QStatusBar *statusBar)
    : QObject(&window)
    , m_window(window)
    , m_statusBar(statusBar)
    , m_open(newCommand(&window, u"OpenCatalogue"_s, u"Открыть каталог…"_s))
    , m_create(newCommand(&window, u"CreateCatalogue"_s, u"Создать каталог…"_s))
    , m_copy(newCommand(&window, u"SaveCatalogueCopy"_s, u"Сохранить копию каталога…"_s))
    , m_fileLabel(new QLabel(statusBar))
{
    m_open->setShortcut(QKeySequence::Open);
    m_create->setVisible(false); // a new catalogue is the editing mode's
    // The catalogue's commands come first, the list's after them.
    QAction *first = fileMenu->actions().value(0);
    fileMenu->insertActions(first, {m_open, m_create, m_copy});
    fileMenu->insertSeparator(first);
    connectGuarded(m_open, &QAction::triggered, this, &CatalogueFileCommands::openCatalogue);
    connectGuarded(m_create, &QAction::triggered, this, &CatalogueFileCommands::createCatalogue);
    connectGuarded(m_copy, &QAction::triggered, this, &CatalogueFileCommands::saveCatalogueCopy);

    // At the bar's right end, beside the editing mode's label: which file a
    // change goes into is never in doubt.
    m_fileLabel->setObjectName(u"CatalogueFileLabel"_s);
    statusBar->addPermanentWidget(m_fileLabel);
}

void CatalogueFileCommands::catalogueOpened(bool remember, const QString &note)
{
    const QString path = m_window.Db.fileName();
    m_fileLabel->setText(QFileInfo(path).fileName());
    m_fileLabel->setToolTip(QDir::toNativeSeparators(path));
    m_fileLabel->setAccessibleName(u"Открытый каталог: %1"_s.arg(QFileInfo(path).fileName()));
    if (!path.isEmpty()) {
        m_folder = QFileInfo(path).absolutePath();
        if (remember)
            tarmelon::rememberCatalogue(path);
    }
    if (!note.isEmpty())
        m_statusBar->showMessage(note);
}

QString CatalogueFileCommands::folderToOffer() const
{
    if (!m_folder.isEmpty() && QDir(m_folder).exists())
        return m_folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

void CatalogueFileCommands::openCatalogue()
{
    const QString path = Dialogs::chooseFile({false, u"Открыть каталог"_s, folderToOffer(), catalogueFilters, {}}).path;
    if (!path.isEmpty())
        openFile(path);
}

void CatalogueFileCommands::openFile(const QString &path)
{
    const tarmelon::CatalogueFileCheck check = tarmelon::checkCatalogueFile(path);
    if (!check.mayOpen()) {
        Dialogs::error(check.problemText);
        return;
    }
    // The record editor holds a record of the catalogue that closes now: its
    // «ОК» must not write that record's id into the other file.
    if (Form3 != nullptr)
        Form3->close();
    const QString previous = m_window.Db.fileName();
    if (m_window.openCatalogue(QFileInfo(path).absoluteFilePath())) {
        catalogueOpened(true);
        return;
    }
    // Looked at a moment ago and taken away since, or locked for good: the
    // catalogue that was open comes back.
    if (!previous.isEmpty())
        m_window.openCatalogue(previous);
    catalogueOpened(false);
}

QString CatalogueFileCommands::chooseCatalogueToWrite(const QString &caption, const QString &suggestedName)
{
    QString path =
        Dialogs::chooseFile({true, caption, QDir(folderToOffer()).filePath(suggestedName), catalogueFilters, {}}).path;
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).suffix().isEmpty())
        path += u".db"_s;
    if (sameFile(path, m_window.Db.fileName())) {
        Dialogs::error(
            u"Файл «%1» — открытый сейчас каталог: выберите другое имя."_s.arg(QDir::toNativeSeparators(path)));
        return {};
    }
    return path;
}

void CatalogueFileCommands::createCatalogue()
{
    const QString delivered = tarmelon::deliveredCatalogue();
    if (delivered.isEmpty()) {
        Dialogs::error(u"Не найден каталог, поставляемый с программой: из него новый каталог берёт "
                       u"справочники городов, типов и народностей."_s);
        return;
    }
    const QString path = chooseCatalogueToWrite(u"Создать каталог"_s, u"Новый каталог.db"_s);
    if (!path.isEmpty() && writeInPlace(path, u"Каталог не создан: "_s, [&](const QString &temporary) {
            return tarmelon::writeNewCatalogue(delivered, temporary);
        }))
        openFile(path);
}

void CatalogueFileCommands::saveCatalogueCopy()
{
    const QFileInfo open(m_window.Db.fileName());
    const QString path = chooseCatalogueToWrite(u"Сохранить копию каталога"_s,
                                                open.completeBaseName() + u" — копия.db"_s);
    const auto copy = [&](const QString &temporary) {
        WorkProgress progress(u"Сохранение копии каталога…"_s, open.size() > copyWorthShowing);
        return tarmelon::writeCatalogueCopy(m_window.Db, temporary, progress.progress());
    };
    if (path.isEmpty() || !writeInPlace(path, u"Копия каталога не сохранена: "_s, copy))
        return;
    m_folder = QFileInfo(path).absolutePath();
    Dialogs::information(u"Копия каталога сохранена в файл «%1».\n"
                         u"Копия не хранит журнал изменений: удалённые записи не уходят вместе с файлом."_s.arg(
                             QDir::toNativeSeparators(path)));
}
