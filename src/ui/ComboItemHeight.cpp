/*
 * Replaces a combo box's item delegate with one that keeps the style's width for each item but
 * always reports the given height, so every drop-down item is drawn equally tall. The combo box
 * owns the delegate.
 */
#include "ui/ComboItemHeight.h"

#include <QComboBox>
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

} // namespace

void setComboItemHeight(QComboBox *comboBox, int height)
{
    comboBox->setItemDelegate(new FixedHeightDelegate(height, comboBox));
}
