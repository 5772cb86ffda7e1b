// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/RunUntilClosed.h"

#include "ui/windows/Unit1.h"

#include <QApplication>
#include <QTimer>

int exitStatusAfterClosingTheMainWindow()
{
    // Form1 is the context, so the queued close runs inside exec() below and is dropped if Form1
    // is gone first.
    QTimer::singleShot(0, Form1, [] { Form1->close(); });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    failsafe.start(5000);
    return QApplication::exec();
}
