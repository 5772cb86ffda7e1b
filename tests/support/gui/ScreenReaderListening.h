// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>

// While this lives, Qt takes it that a screen reader is listening, as it does
// on a desktop where one runs: the views tell of their items, and the
// program's own announcements are made. The offscreen platform of the tests
// has no accessibility client of its own. What is told goes to the log here.
class ScreenReaderListening
{
public:
    explicit ScreenReaderListening(bool listening = true);
    ~ScreenReaderListening();
    ScreenReaderListening(const ScreenReaderListening &) = delete;
    ScreenReaderListening &operator=(const ScreenReaderListening &) = delete;

    struct Told
    {
        QAccessible::Event type;
        QPointer<QObject> object;
    };
    // Every event told while this lives, in order.
    static QList<Told> told;
    // The objects told to have the focus, in order.
    static QList<QObject *> focusMoves();

private:
    bool m_before;
    QAccessible::UpdateHandler m_previousHandler;
};
