// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/Dialogs.h"

#include <QList>

#include <functional>

// Takes the place of the real message boxes and file dialogs while it lives:
// records every box and dialog and answers them from a script, so that no
// test ever waits on one. A question with no scripted answer is answered No; a
// file dialog with none is closed without a file.
class DialogRecorder
{
public:
    DialogRecorder();
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder &) = delete;
    DialogRecorder &operator=(const DialogRecorder &) = delete;

    void answerNextQuestion(Dialogs::Answer answer) { m_answers.append(answer); }
    // What happens while the next question is open, before it is answered:
    // another program's change, say.
    void whileNextQuestionIsOpen(std::function<void()> meanwhile) { m_meanwhile = std::move(meanwhile); }
    void answerNextFileDialog(const QString &path, const QString &filter = {}) { m_files.append({path, filter}); }

    QList<Dialogs::Box> boxes;
    QList<Dialogs::FileRequest> fileDialogs;

    // The boxes as "kind|caption|text" lines, for comparing in one go.
    QStringList lines() const;
    void clear() { boxes.clear(); }

private:
    Dialogs::Handler m_previous;
    Dialogs::FileHandler m_previousFileHandler;
    QList<Dialogs::Answer> m_answers;
    std::function<void()> m_meanwhile;
    QList<Dialogs::FileChoice> m_files;
};

QString kindName(Dialogs::Kind kind);
