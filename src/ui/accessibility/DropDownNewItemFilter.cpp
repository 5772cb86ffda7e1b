// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/DropDownNewItemFilter.h"

#include "ui/accessibility/CurrentItemAnnouncement.h"
#include "ui/widgets/Guarded.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QTimer>

DropDownNewItemFilter::DropDownNewItemFilter(QComboBox *comboBox)
    : QObject(comboBox)
    , m_comboBox(comboBox)
{
    comboBox->installEventFilter(this);
}

bool DropDownNewItemFilter::eventFilter(QObject *watched, QEvent *event)
{
    // This acts only while a screen reader listens and the list is closed; an open list is left to
    // its own view's events.
    if (watched == m_comboBox && event->type() == QEvent::KeyPress && QAccessible::isActive()
        && !m_comboBox->view()->isVisible()) {
        // The box handles the key after this; its item is compared then.
        const int before = m_comboBox->currentIndex();
        // The zero-delay timer runs after the box has handled this key, and this filter owns it. A
        // key that leaves the index as it was, such as Up on the first item, says nothing.
        QTimer::singleShot(0, this, [this, before] {
            runGuarded([this, before] {
                if (m_comboBox->currentIndex() != before)
                    tellTheNewItem();
            });
        });
    }
    return QObject::eventFilter(watched, event);
}

void DropDownNewItemFilter::tellTheNewItem()
{
    // The focus may have left, or the list opened, between the key and the timer.
    if (!m_comboBox->hasFocus() || m_comboBox->view()->isVisible())
        return;
    QAccessibleEvent onTheList(m_comboBox->view(), QAccessible::Focus);
    QAccessible::updateAccessibility(&onTheList);
    // The box's event waits PauseBetweenTwoFocusEvents (150 ms) so the list's focus is heard
    // first. The checks repeat because anything may change during the pause.
    QTimer::singleShot(PauseBetweenTwoFocusEvents, this, [this] {
        runGuarded([this] {
            if (!m_comboBox->hasFocus() || !QAccessible::isActive())
                return;
            QAccessibleEvent onTheBox(m_comboBox, QAccessible::Focus);
            QAccessible::updateAccessibility(&onTheBox);
        });
    });
}
