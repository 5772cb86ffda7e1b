// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// Every message box of the program goes through here, so that one replaceable
// handler decides how a box is shown. Tests install a handler that records the
// box and answers from a script instead of waiting for a person.
namespace Dialogs {

enum class Kind {
    PlainError,  // database errors: no icon, "OK", the application title as caption
    ErrorReport, // a failure that no handler caught: error icon, application title
    Warning,     // "Внимание!" with a warning icon and OK
    Question,    // "Внимание!" with a warning icon, Yes and No, Yes the default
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

// The caption of the error boxes, taken from the running program's file name.
QString applicationTitle();

} // namespace Dialogs
