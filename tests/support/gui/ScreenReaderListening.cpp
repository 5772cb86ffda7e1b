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

} // namespace

ScreenReaderListening::ScreenReaderListening(bool listening)
    : m_before(QAccessible::isActive())
{
    platformAccessibility()->setActive(listening);
}

ScreenReaderListening::~ScreenReaderListening()
{
    platformAccessibility()->setActive(m_before);
}
