// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/Dialogs.h"

#include <QList>

// Takes the place of the real message boxes while it lives: records every box
// and answers questions from a script, so that no test ever waits on a box.
// A question with no scripted answer is answered No.
class DialogRecorder
{
public:
    DialogRecorder();
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder &) = delete;
    DialogRecorder &operator=(const DialogRecorder &) = delete;

    void answerNextQuestion(Dialogs::Answer answer) { m_answers.append(answer); }

    QList<Dialogs::Box> boxes;

    // The boxes as "kind|caption|text" lines, for comparing in one go.
    QStringList lines() const;
    void clear() { boxes.clear(); }

private:
    Dialogs::Handler m_previous;
    QList<Dialogs::Answer> m_answers;
};

QString kindName(Dialogs::Kind kind);
