/*
 * Escape closes a window through a shortcut the window owns, active anywhere inside it. Return or
 * keypad Enter, with no other modifier, runs a handler on one control through a filter that is
 * parented to that control, freed with it, and swallows the key.
 */
#include "ui/WindowKeys.h"

#include "ui/Guarded.h"

#include <QEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace {

class EnterKeyFilter : public QObject
{
public:
    EnterKeyFilter(QObject *control, std::function<void()> handler)
        : QObject(control)
        , m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // KeypadModifier is masked off so that keypad Enter counts; Shift+Return or Ctrl+Enter
        // still reach the control.
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        runGuarded(m_handler);
        return true;
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void closeOnEscape(QWidget *window)
{
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, [window] { window->close(); });
}

void onEnterKey(QWidget *control, std::function<void()> handler)
{
    control->installEventFilter(new EnterKeyFilter(control, std::move(handler)));
}
