// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/FormPosition.h"

#include <QVariant>
#include <QWidget>

void placeWhereTheFormSays(QWidget *window)
{
    const QVariant position = window->property("screenPosition");
    // A screenPosition that is missing or cannot be read as a point stops the program through
    // qFatal, naming the window's object name.
    if (!position.canConvert<QPoint>())
        qFatal("the form of %s gives no screenPosition", qPrintable(window->objectName()));
    window->move(position.toPoint());
}
