// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/DialogRecorder.h"

#include <utility>

using namespace Qt::StringLiterals;

// A value outside the listed kinds gives an empty name.
QString kindName(Dialogs::Kind kind)
{
    switch (kind) {
    case Dialogs::Kind::PlainError:
        return u"plain"_s;
    case Dialogs::Kind::ErrorReport:
        return u"report"_s;
    case Dialogs::Kind::Warning:
        return u"warning"_s;
    case Dialogs::Kind::Question:
        return u"question"_s;
    case Dialogs::Kind::Error:
        return u"error"_s;
    case Dialogs::Kind::Information:
        return u"information"_s;
    }
    return {};
}

DialogRecorder::DialogRecorder()
{
    // setHandler returns the handler it replaces, and the destructor puts it back. The lambda
    // captures this, which is why the recorder cannot be copied.
    m_previous = Dialogs::setHandler([this](const Dialogs::Box &box) {
        boxes.append(box);
        // Boxes other than questions are recorded and answered Ok, without using up a scripted
        // answer.
        if (box.kind != Dialogs::Kind::Question)
            return Dialogs::Answer::Ok;
        // std::exchange empties m_meanwhile before calling it, so it runs for one question only,
        // and a question asked inside it does not run it again.
        if (const std::function<void()> meanwhile = std::exchange(m_meanwhile, {}))
            meanwhile();
        // Scripted answers are used in order, one per question, and No comes after they run out.
        return m_answers.isEmpty() ? Dialogs::Answer::No : m_answers.takeFirst();
    });
    m_previousFileHandler = Dialogs::setFileHandler([this](const Dialogs::FileRequest &request) {
        fileDialogs.append(request);
        return m_files.isEmpty() ? Dialogs::FileChoice{} : m_files.takeFirst();
    });
}

DialogRecorder::~DialogRecorder()
{
    // Restoring both handlers here hands the dialogs back to whatever handled them before this
    // recorder.
    Dialogs::setHandler(std::move(m_previous));
    Dialogs::setFileHandler(std::move(m_previousFileHandler));
}

QStringList DialogRecorder::lines() const
{
    QStringList result;
    for (const Dialogs::Box &box : boxes)
        result.append(kindName(box.kind) + u'|' + box.caption + u'|' + box.text);
    return result;
}
