#include "ui/DropDownListAccessible.h"

#include "ui/Guarded.h"
#include "ui/ReadableList.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Marks the boxes this interface serves; any other combo box keeps Qt's own.
const char *const readableMark = "tarmelonReadableDropDownList";

class ReadableDropDownList : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ReadableDropDownList(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::ComboBox)
    {
    }

    QComboBox *comboBox() const { return static_cast<QComboBox *>(object()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Its one child is the list it opens, as in Qt's own combo box.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(comboBox()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child != nullptr && child->object() == comboBox()->view() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        // The name: the accessible name, else the label whose buddy this is.
        if (kind == QAccessible::Value)
            return current();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (comboBox()->view()->isVisible())
            comboBox()->hidePopup();
        else
            comboBox()->showPopup();
    }

    // The current item as read-only text.
    QString text(int start, int end) const override { return current().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(current().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QString current() const { return comboBox()->currentText(); }
};

// A closed drop-down list whose item the arrow keys (or typed letters) change
// is heard saying its new item. Qt tells a screen reader of the change only as
// a change of the box's name and of its list's selection, which screen readers
// pass over for a drop-down list; and a focus told again on the box alone is
// no news to them. So the focus is told on the list it opens and, once that
// has been heard, on the box again, which is then read with its new item.
class NewItemHeard : public QObject
{
public:
    explicit NewItemHeard(QComboBox *comboBox)
        : QObject(comboBox)
        , m_comboBox(comboBox)
    {
        comboBox->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_comboBox && event->type() == QEvent::KeyPress && QAccessible::isActive()
            && !m_comboBox->view()->isVisible()) {
            // The box handles the key after this; its item is compared then.
            const int before = m_comboBox->currentIndex();
            QTimer::singleShot(0, this, [this, before] {
                runGuarded([this, before] {
                    if (m_comboBox->currentIndex() != before)
                        tellTheNewItem();
                });
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void tellTheNewItem()
    {
        if (!m_comboBox->hasFocus() || m_comboBox->view()->isVisible())
            return;
        QAccessibleEvent onTheList(m_comboBox->view(), QAccessible::Focus);
        QAccessible::updateAccessibility(&onTheList);
        QTimer::singleShot(PauseBetweenTwoFocusEvents, this, [this] {
            runGuarded([this] {
                if (!m_comboBox->hasFocus() || !QAccessible::isActive())
                    return;
                QAccessibleEvent onTheBox(m_comboBox, QAccessible::Focus);
                QAccessible::updateAccessibility(&onTheBox);
            });
        });
    }

    QComboBox *m_comboBox;
};

QAccessibleInterface *readableDropDownLists(const QString &className, QObject *object)
{
    if (className != u"QComboBox"_s || object == nullptr || !object->property(readableMark).toBool())
        return nullptr;
    return new ReadableDropDownList(static_cast<QWidget *>(object));
}

} // namespace

void makeDropDownListReadable(QComboBox *comboBox)
{
    // Installed once the application exists, so that it is asked before the
    // factory of Qt's own widgets.
    static const bool installed = [] {
        QAccessible::installFactory(&readableDropDownLists);
        return true;
    }();
    Q_UNUSED(installed);
    comboBox->setProperty(readableMark, true);
    new NewItemHeard(comboBox);
    // An interface Qt made before (setting the accessible name makes one) would
    // be kept for good: it goes, and the next one asked for is ours.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(comboBox);
    if (made != nullptr && dynamic_cast<ReadableDropDownList *>(made) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
