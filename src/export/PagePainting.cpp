// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/PagePainting.h"

#include "export/PageGeometry.h"
#include "export/PageStyle.h"

#include <QPainter>

#include <vector>

using namespace Qt::StringLiterals;

namespace tarmelon {

using namespace pagestyle;

namespace {

void drawLineOfText(QPainter &painter, const DeviceFont &font, qreal top, const QString &text)
{
    painter.setFont(font.font);
    // drawText places text by its baseline, so adding the ascent puts the line's top at top.
    painter.drawText(QPointF(0, top + font.metrics.ascent()), text);
}

void paintFirstPageHead(QPainter &painter, const PageGeometry &geometry, const PageFrame &frame)
{
    painter.setPen(textColour);
    painter.setFont(geometry.title.font);
    // The title is wrapped at page width as in PageGeometry, so its line count agrees with
    // dateLineTop.
    const WrappedText title(geometry.firstPageTitle, geometry.title, geometry.pageSize.width());
    title.draw(painter, QPointF(0, 0), 0, title.lineCount());
    const qreal dateTop = geometry.dateLineTop;
    drawLineOfText(painter, geometry.subtitle, dateTop, frame.dateLine);
    drawLineOfText(painter, geometry.subtitle, dateTop + geometry.subtitle.lineHeight, frame.countLine);
}

void paintLaterPageHead(QPainter &painter, const PageGeometry &geometry)
{
    painter.setPen(marginTextColour);
    drawLineOfText(painter, geometry.margin, 0, geometry.runningTitle);
}

void paintFoot(QPainter &painter, const PageGeometry &geometry, const PageFrame &frame)
{
    painter.setPen(marginTextColour);
    painter.setFont(geometry.margin.font);
    const qreal lineHeight = geometry.margin.lineHeight;
    // The last margin line of the page, centred, for example "Стр. 2 из 5".
    const QRectF line(0, geometry.pageSize.height() - lineHeight, geometry.pageSize.width(), lineHeight);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, u"Стр. %1 из %2"_s.arg(frame.number).arg(frame.count));
}

} // namespace

void paintPage(QPainter &painter, const PageGeometry &geometry, const ShownList &list, const PageSpan &span,
               const PageFrame &frame)
{
    // Only page 1 carries the title, date and count; the others carry the one-line running title.
    if (frame.number == 1)
        paintFirstPageHead(painter, geometry, frame);
    else
        paintLaterPageHead(painter, geometry);

    // The edges are running sums of the widths: widths 100 and 200 give edges 0, 100 and 300, the
    // last being the table's width.
    std::vector<qreal> columnEdges{0};
    for (const qreal width : geometry.columns)
        columnEdges.push_back(columnEdges.back() + width);
    const qreal tableTop = frame.number == 1 ? geometry.firstPageHead : geometry.laterPageHead;
    const qreal tableWidth = columnEdges.back();
    const QPointF padding(geometry.paddingX, geometry.paddingY);

    // The fill goes down before the headings so the text lies over it.
    painter.fillRect(QRectF(0, tableTop, tableWidth, geometry.headingRowHeight), headingFill);
    painter.setPen(textColour);
    painter.setFont(geometry.heading.font);
    for (std::size_t column = 0; column < geometry.columns.size(); ++column) {
        const WrappedText heading(geometry.headings.value(static_cast<qsizetype>(column)), geometry.heading,
                                  geometry.columns[column] - 2 * geometry.paddingX);
        heading.draw(painter, QPointF(columnEdges[column], tableTop) + padding, 0, heading.lineCount());
    }

    // The row edges start at the table's top and the heading row's foot; each printed row adds its
    // own foot.
    std::vector<qreal> rowEdges{tableTop, tableTop + geometry.headingRowHeight};
    painter.setFont(geometry.body.font);
    for (qint64 row = span.firstRow; row < span.endRow; ++row) {
        const PageGeometry::WrappedRow cells = geometry.wrapRow(list.row(row));
        const int fromLine = row == span.firstRow ? span.firstRowFromLine : 0;
        const int toLine = row == span.endRow - 1 ? span.lastRowToLine : PageGeometry::lineCount(cells);
        for (std::size_t column = 0; column < cells.size(); ++column)
            cells[column].draw(painter, QPointF(columnEdges[column], rowEdges.back()) + padding, fromLine, toLine);
        // This height is the padding plus the lines shown, the same amount PageBreaker::place
        // subtracts, so the rows fill the room the breaker counted.
        rowEdges.push_back(rowEdges.back() + 2 * geometry.paddingY + (toLine - fromLine) * geometry.body.lineHeight);
    }

    // The grid is drawn last, over the cells. Horizontal lines lie at each row edge, and vertical
    // lines run from the table's top to its last row.
    painter.setPen(QPen(gridColour, geometry.gridLineWidth));
    for (const qreal y : rowEdges)
        painter.drawLine(QPointF(0, y), QPointF(tableWidth, y));
    for (const qreal x : columnEdges)
        painter.drawLine(QPointF(x, tableTop), QPointF(x, rowEdges.back()));

    paintFoot(painter, geometry, frame);
}

} // namespace tarmelon
