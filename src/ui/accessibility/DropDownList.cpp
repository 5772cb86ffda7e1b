// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility/DropDownList.h"

#include "ui/accessibility/DropDownListAccessibility.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QProxyStyle>
#include <QStyledItemDelegate>

namespace {

class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(int height, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_height(height)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

// The application's own style, but for one hint: a drop-down list is a list
// below the box, which keeps to the combo box's maxVisibleItems, not a menu.
class ListBelowStyle : public QProxyStyle
{
public:
    ListBelowStyle()
        : QProxyStyle(QApplication::style()->name())
    {
        setParent(QApplication::instance()); // lives as long as the boxes that use it
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle *listBelowStyle()
{
    static QPointer<ListBelowStyle> style;
    if (style.isNull())
        style = new ListBelowStyle;
    return style;
}

} // namespace

void setUpDropDownList(QComboBox *comboBox, int itemHeight)
{
    // The style first: a change of style may give the box another delegate.
    comboBox->setStyle(listBelowStyle());
    comboBox->setItemDelegate(new FixedHeightDelegate(itemHeight, comboBox));
    // The list may have been made under the menu-like style, which scrolls
    // without a bar.
    comboBox->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    makeDropDownListReadable(comboBox);
}
