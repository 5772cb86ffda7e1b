// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/Typing.h"

#include <QTest>

void typeText(QWidget *widget, const QString &text)
{
    // Each click sends a press then a release; the event text keeps the letter's own case.
    for (const QChar letter : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(letter.toUpper().unicode()), QString(letter), {});
}
