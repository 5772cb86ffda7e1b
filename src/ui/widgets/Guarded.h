// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/widgets/Dialogs.h"

#include <QObject>

#include <exception>
#include <utility>

// An exception must never leave a slot that Qt called. Every handler runs inside
// this guard: a failure is shown in the error report box, the rest of the handler
// is skipped, and the program goes on with the next event.
template<typename Fn>
void runGuarded(Fn &&fn)
{
    try {
        std::forward<Fn>(fn)();
    } catch (const std::exception &failure) {
        Dialogs::errorReport(QString::fromUtf8(failure.what()));
    } catch (...) {
        Dialogs::errorReport(QString());
    }
}

// Connects a signal to a handler of the receiver, the handler's own arguments
// ignored (every handler of the program ignores its sender).
template<typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver, void (Receiver::*handler)())
{
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler] { runGuarded([&] { (receiver->*handler)(); }); });
}
