// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/KeyFilters.h"

#include "ui/widgets/Guarded.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Runs a handler for a key that reaches the watched object.
class KeyFilter : public QObject
{
public:
    KeyFilter(QObject *watched, std::initializer_list<int> keys, std::function<void()> handler)
        : QObject(watched)
        , m_keys(keys)
        , m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (std::find(m_keys.begin(), m_keys.end(), key->key()) == m_keys.end()
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        runGuarded(m_handler);
        return true;
    }

private:
    std::vector<int> m_keys;
    std::function<void()> m_handler;
};

} // namespace

void closeOnEscape(QWidget *window)
{
    // Not a shortcut: a shortcut of the window would also take the Escape that
    // closes an open drop-down list. A key its control leaves alone reaches
    // the window, as a dialog's Escape does.
    window->installEventFilter(new KeyFilter(window, {Qt::Key_Escape}, [window] { window->close(); }));
}

void onEnterKey(QWidget *control, std::function<void()> handler)
{
    onKeys(control, {Qt::Key_Return, Qt::Key_Enter}, std::move(handler));
}

void onKeys(QWidget *control, std::initializer_list<int> keys, std::function<void()> handler)
{
    control->installEventFilter(new KeyFilter(control, keys, std::move(handler)));
}
