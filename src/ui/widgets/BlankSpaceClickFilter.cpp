// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/BlankSpaceClickFilter.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace {

// Watches the viewport, where mouse events arrive, and is parented to the view so it goes with it.
// m_swallowing lasts from a blank-space press to its last button release.
class BlankSpaceClickFilter : public QObject
{
public:
    explicit BlankSpaceClickFilter(QAbstractItemView *view)
        : QObject(view)
        , m_view(view)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A press or double click on an item passes on untouched.
            if (m_view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).isValid())
                break;
            // The press never reaches the view, so the focus is given here by hand.
            m_view->setFocus(Qt::MouseFocusReason);
            m_swallowing = true;
            return true;
        case QEvent::MouseMove:
            // Moves during a swallowed click are eaten, so the view sees no drag from a press it
            // never had.
            if (m_swallowing)
                return true;
            break;
        case QEvent::MouseButtonRelease:
            // The whole click goes, its release too: the view would take a
            // release over an item for the end of an earlier press there.
            if (m_swallowing) {
                // Swallowing lasts until no button is held. With left and right both pressed in
                // blank space, releasing one keeps the other's release swallowed.
                m_swallowing = static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton;
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView *m_view;
    bool m_swallowing = false;
};

} // namespace

void ignoreClicksOnBlankSpace(QAbstractItemView *view)
{
    view->viewport()->installEventFilter(new BlankSpaceClickFilter(view));
}
