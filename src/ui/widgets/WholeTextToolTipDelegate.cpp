// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/WholeTextToolTipDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// A tooltip takes text that looks like markup for markup; a name such as
// "<b>Клуб" must show as written, every space kept.
QString asToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return u"<p style=\"white-space:pre-wrap\">"_s + text.toHtmlEscaped() + u"</p>"_s;
}

} // namespace

bool WholeTextToolTipDelegate::isCut(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (item.text.isEmpty())
        return false;
    const QWidget *widget = item.widget;
    const QStyle *style = widget != nullptr ? widget->style() : nullptr;
    if (style == nullptr)
        return false;
    // The room the style draws the text in, less the margins it keeps on
    // either side (as Qt's own item views lay text out).
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return item.fontMetrics.horizontalAdvance(item.text) > room.width() - 2 * margin;
}

bool WholeTextToolTipDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const bool cut = index.isValid() && isCut(option, index);
    // An empty text hides a tooltip left from another item.
    QToolTip::showText(event->globalPos(), cut ? asToolTip(index.data().toString()) : QString(), view->viewport(),
                       option.rect);
    return cut;
}
