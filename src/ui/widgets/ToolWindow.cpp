// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/ToolWindow.h"

#include "ui/widgets/FormPosition.h"
#include "ui/widgets/InterfaceFont.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

namespace {

// A secondary window that goes while it has the keyboard gives it back to the
// main window. A window manager would pick some window; without one, none
// would have the keyboard, and a person without a mouse would be stranded.
class KeyboardBack : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Asked to close, it still has the keyboard; once hidden, nothing has.
        if (event->type() == QEvent::Close && static_cast<QWidget *>(watched)->isActiveWindow())
            QTimer::singleShot(0, QApplication::instance(), &toTheMainWindow);
        return QObject::eventFilter(watched, event);
    }

private:
    static void toTheMainWindow()
    {
        if (QApplication::activeWindow() != nullptr)
            return; // taken by another window meanwhile
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMainWindow *>(window) != nullptr && window->isVisible() && window->isEnabled()) {
                window->activateWindow();
                return;
            }
        }
    }
};

} // namespace

void setUpToolWindow(QWidget *window)
{
    const QSize clientSize = window->size(); // as the form has it
    window->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    window->setFont(interfaceFont());
    window->setFixedSize(clientSize);
    placeWhereTheFormSays(window);
    window->installEventFilter(new KeyboardBack(window));
}
