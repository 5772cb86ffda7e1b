// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Every message box and file dialog of the program goes through here, so that
// one replaceable handler decides how each is shown. Tests install handlers
// that record them and answer from a script instead of waiting for a person.
namespace Dialogs {

enum class Kind {
    PlainError,  // database errors: no icon, "OK", the application title as caption
    ErrorReport, // a failure that no handler caught: error icon, application title
    Warning,     // "Внимание!" with a warning icon and OK
    Question,    // "Внимание!" with a warning icon, Yes and No, Yes the default
    Error,       // a file that cannot be read, written or taken in: error icon, application title
    Information, // an outcome worth telling: information icon, application title, OK
};

enum class Answer { Ok, Yes, No };

struct Box
{
    Kind kind;
    QString caption;
    QString text;
};

using Handler = std::function<Answer(const Box &)>;

// Installs a handler and returns the one it replaces; an empty handler restores
// the real message boxes.
Handler setHandler(Handler handler);

void plainError(const QString &text);
void errorReport(const QString &failureText); // adds the full stop by the rule
void warning(const QString &text);
bool askYesNo(const QString &text); // true only for Yes
void error(const QString &text);
void information(const QString &text);

// A file chosen in a file dialog, to open or to save under.
struct FileRequest
{
    bool save = false;
    QString caption;
    QString suggestedPath;  // where the dialog starts: a folder, or a file's path with a name to save under
    QStringList filters;    // «Таблица CSV (*.csv)» and the like
    QString selectedFilter; // the filter chosen at first; empty: the first
};

struct FileChoice
{
    QString path;   // empty: the person closed the dialog
    QString filter; // the filter chosen
};

using FileHandler = std::function<FileChoice(const FileRequest &)>;

// As setHandler, for the file dialogs.
FileHandler setFileHandler(FileHandler handler);

FileChoice chooseFile(const FileRequest &request);

// Whether a box or a file dialog of ours is open now, its answer awaited:
// what the person is asked about must not change under them meanwhile.
bool isShowing();

// The caption of the error boxes, taken from the running program's file name.
QString applicationTitle();

} // namespace Dialogs
