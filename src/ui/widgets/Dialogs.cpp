// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/Dialogs.h"

#include "core/AppTitle.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace Dialogs {

namespace {

// Caption for warnings and yes/no questions; every other kind takes the application title.
const QString warningCaption = u"Внимание!"_s;

// Questions share the warning icon, and PlainError has none. The last return covers a value
// outside the enum.
QMessageBox::Icon iconOf(Kind kind)
{
    switch (kind) {
    case Kind::PlainError:
        return QMessageBox::NoIcon;
    case Kind::ErrorReport:
    case Kind::Error:
        return QMessageBox::Critical;
    case Kind::Warning:
    case Kind::Question:
        return QMessageBox::Warning;
    case Kind::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

Answer showMessageBox(const Box &box)
{
    // No parent: the boxes belong to no window, as every box of the program.
    QMessageBox messageBox;
    messageBox.setWindowTitle(box.caption);
    // A text holds what a person or the engine wrote (a folder's name, a value
    // from the catalogue), never markup: "<b>" must show as typed.
    messageBox.setTextFormat(Qt::PlainText);
    messageBox.setText(box.text);
    messageBox.setIcon(iconOf(box.kind));
    // Every kind but Question gets a single OK button and answers Ok, however the box was closed.
    if (box.kind != Kind::Question) {
        messageBox.addButton(u"OK"_s, QMessageBox::AcceptRole);
        messageBox.exec();
        return Answer::Ok;
    }
    QPushButton *yes = messageBox.addButton(u"Да"_s, QMessageBox::YesRole);
    QPushButton *no = messageBox.addButton(u"Нет"_s, QMessageBox::NoRole);
    // Yes answers Enter and No answers Escape; any way out other than Yes gives Answer::No.
    messageBox.setDefaultButton(yes);
    messageBox.setEscapeButton(no);
    messageBox.exec();
    return messageBox.clickedButton() == yes ? Answer::Yes : Answer::No;
}

// A static made on first use; while it is empty, show uses the real message box.
Handler &currentHandler()
{
    static Handler handler;
    return handler;
}

FileHandler &currentFileHandler()
{
    static FileHandler handler;
    return handler;
}

FileChoice showFileDialog(const FileRequest &request)
{
    // No parent, as the message boxes: Qt's own dialog, in Russian as Qt's
    // other texts, modal to the whole program.
    QFileDialog dialog(nullptr, request.caption);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet, while opening requires an existing file.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    if (!request.selectedFilter.isEmpty())
        dialog.selectNameFilter(request.selectedFilter);
    // A folder opens the dialog inside it, and any other nonempty path is preselected as the file.
    // An empty path leaves Qt's default folder.
    if (QFileInfo(request.suggestedPath).isDir())
        dialog.setDirectory(request.suggestedPath);
    else if (!request.suggestedPath.isEmpty())
        dialog.selectFile(request.suggestedPath);
    // Cancel, or an acceptance with no file, gives a default FileChoice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().first(), dialog.selectedNameFilter()};
}

// Number of boxes and file dialogs showing now, nested ones included; isShowing reads it.
int &boxesShowing()
{
    static int count = 0;
    return count;
}

// Counts a box or file dialog for as long as it shows.
struct Showing
{
    Showing() { ++boxesShowing(); }
    ~Showing() { --boxesShowing(); }
    Showing(const Showing &) = delete;
    Showing &operator=(const Showing &) = delete;
};

Answer show(Kind kind, const QString &caption, const QString &text)
{
    // It is counted before the handler runs, so isShowing is also true while a replacement handler
    // runs.
    const Showing showing;
    const Box box{kind, caption, text};
    const Handler &handler = currentHandler();
    return handler ? handler(box) : showMessageBox(box);
}

} // namespace

Handler setHandler(Handler handler)
{
    // The old handler is moved out and returned, so the caller can restore it with another
    // setHandler.
    Handler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

QString applicationTitle()
{
    // The title is built from the executable's file name, without its folder.
    return tarmelon::applicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

void plainError(const QString &text)
{
    show(Kind::PlainError, applicationTitle(), text);
}

void errorReport(const QString &failureText)
{
    // The failure text is wrapped by errorReportText before it is shown.
    show(Kind::ErrorReport, applicationTitle(), tarmelon::errorReportText(failureText));
}

void warning(const QString &text)
{
    show(Kind::Warning, warningCaption, text);
}

bool askYesNo(const QString &text)
{
    return show(Kind::Question, warningCaption, text) == Answer::Yes;
}

void error(const QString &text)
{
    show(Kind::Error, applicationTitle(), text);
}

void information(const QString &text)
{
    show(Kind::Information, applicationTitle(), text);
}

FileHandler setFileHandler(FileHandler handler)
{
    FileHandler previous = std::move(currentFileHandler());
    currentFileHandler() = std::move(handler);
    return previous;
}

FileChoice chooseFile(const FileRequest &request)
{
    const Showing showing;
    const FileHandler &handler = currentFileHandler();
    // Counted and replaceable the same way as show, for file choices.
    return handler ? handler(request) : showFileDialog(request);
}

bool isShowing()
{
    return boxesShowing() > 0;
}

} // namespace Dialogs
