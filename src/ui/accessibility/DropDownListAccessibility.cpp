// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/DropDownListAccessibility.h"

#include "ui/accessibility/DropDownNewItemFilter.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

using namespace Qt::StringLiterals;

namespace {

// Marks the boxes this interface serves; any other combo box keeps Qt's own.
const char *const readableMark = "tarmelonReadableDropDownList";

class DropDownListAccessibleInterface
    : public QAccessibleWidget
    , public QAccessibleTextInterface
{
public:
    explicit DropDownListAccessibleInterface(QWidget *widget)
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
    void setCursorPosition(int) override { }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QString current() const { return comboBox()->currentText(); }
};

QAccessibleInterface *readableDropDownLists(const QString &className, QObject *object)
{
    if (className != u"QComboBox"_s || object == nullptr || !object->property(readableMark).toBool())
        return nullptr;
    return new DropDownListAccessibleInterface(static_cast<QWidget *>(object));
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
    new DropDownNewItemFilter(comboBox);
    // An interface Qt made before (setting the accessible name makes one) would
    // be kept for good: it goes, and the next one asked for is ours.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(comboBox);
    if (made != nullptr && dynamic_cast<DropDownListAccessibleInterface *>(made) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
