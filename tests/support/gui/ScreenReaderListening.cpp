// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/ScreenReaderListening.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {

// Qt asks the platform whether a client listens, and only the platform's
// own interface (no public one) can say so.
QPlatformAccessibility *platformAccessibility()
{
    QPlatformAccessibility *accessibility = QGuiApplicationPrivate::platformIntegration()->accessibility();
    if (accessibility == nullptr)
        qFatal("this platform offers no accessibility");
    return accessibility;
}

// The installed update handler: it logs each event's type and object, and the QPointer reads null
// once that object is destroyed.
void record(QAccessibleEvent *event)
{
    ScreenReaderListening::told.append({event->type(), event->object()});
}

} // namespace

QList<ScreenReaderListening::Told> ScreenReaderListening::told;

// The prior active state and handler are kept so the destructor can put both back; clearing told
// leaves only this lifetime's events.
ScreenReaderListening::ScreenReaderListening(bool listening)
    : m_before(QAccessible::isActive())
    , m_previousHandler(QAccessible::installUpdateHandler(&record))
{
    told.clear();
    platformAccessibility()->setActive(listening);
}

ScreenReaderListening::~ScreenReaderListening()
{
    platformAccessibility()->setActive(m_before);
    QAccessible::installUpdateHandler(m_previousHandler);
    // Clearing again leaves nothing for a later test to read.
    told.clear();
}

QList<QObject *> ScreenReaderListening::focusMoves()
{
    QList<QObject *> moves;
    // An object destroyed since it was told appears here as nullptr.
    for (const Told &event : std::as_const(told)) {
        if (event.type == QAccessible::Focus)
            moves.append(event.object);
    }
    return moves;
}
