// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/PageGeometry.h"

#include "export/CellText.h"
#include "export/PageStyle.h"

#include <QPaintDevice>

#include <algorithm>

namespace tarmelon {

using namespace pagestyle;

namespace {

QString onOneLine(QString text)
{
    // Each line-break character becomes one space, so "A\nB" reads "A B" and "\r\n" gives two
    // spaces; runningTitle must be one line before it is elided.
    for (const QChar lineBreak :
         {QChar(u'\n'), QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
        text.replace(lineBreak, u' ');
    return text;
}

} // namespace

// Members are set in their declaration order, and some use earlier ones: columns uses body,
// heading and paddingX, and firstPageTitle uses title. Reordering the fields in the header would
// break this.
PageGeometry::PageGeometry(QPaintDevice &device, const ShownList &list, const QString &titleText)
    : pageSize(device.width(), device.height())
    , resolution(device.logicalDpiY())
    , body(bodyFont(), device, DeviceFont::Letters::Tabled)
    , heading(headingFont(), device)
    , title(titleFont(), device)
    , subtitle(subtitleFont(), device)
    , margin(marginFont(), device)
    , paddingX(toDevice(cellPaddingX, device))
    , paddingY(toDevice(cellPaddingY, device))
    , gridLineWidth(toDevice(pagestyle::gridLineWidth, device))
    , columns(shareColumnWidths(list, body, heading, pageSize.width(), paddingX))
    , firstPageTitle(cutToLines(titleText, title, pageSize.width(), titleMaxLines))
    , runningTitle(margin.metrics.elidedText(onOneLine(titleText), Qt::ElideRight, pageSize.width()))
    , headings(list.headings())
{
    // The title is rewrapped at page width exactly as paintFirstPageHead draws it, so the date
    // line falls right under its last line.
    const int titleLines = WrappedText(firstPageTitle, title, pageSize.width()).lineCount();
    dateLineTop = titleLines * title.lineHeight + toDevice(gapUnderTitle, device);
    // The first page's head is title, gap, the date and count lines (two subtitle lines), and a
    // gap; later pages have one margin line and the gap.
    firstPageHead = dateLineTop + 2 * subtitle.lineHeight + toDevice(gapAboveTable, device);
    laterPageHead = margin.lineHeight + toDevice(gapAboveTable, device);
    // The heading row is as tall as the most-wrapped heading and at least one line tall. Headings
    // of 1, 2 and 3 lines give 3 × lineHeight + 2 × paddingY.
    int headingLines = 1;
    for (int column = 0; column < ShownList::ColumnCount; ++column) {
        const qreal textWidth = columns[static_cast<std::size_t>(column)] - 2 * paddingX;
        headingLines = std::max(headingLines, WrappedText(headings.value(column), heading, textWidth).lineCount());
    }
    headingRowHeight = headingLines * heading.lineHeight + 2 * paddingY;
    footHeight = toDevice(gapAboveFooter, device) + margin.lineHeight;
}

// Device identity is compared by address.
bool PageGeometry::fits(const QPaintDevice &device) const
{
    // The fonts measure through the device they were made for.
    return &device == body.device && QSizeF(device.width(), device.height()) == pageSize
           && device.logicalDpiY() == resolution;
}

WrappedText PageGeometry::wrapCell(std::size_t column, const QString &text) const
{
    return WrappedText(text, body, columns[column] - 2 * paddingX);
}

PageGeometry::WrappedRow PageGeometry::wrapRow(const ShownList::Row &row) const
{
    const auto wrap = [&](std::size_t column) { return wrapCell(column, cellText(row[column])); };
    return {wrap(0), wrap(1), wrap(2), wrap(3), wrap(4), wrap(5)};
}

int PageGeometry::lineCount(const WrappedRow &row)
{
    // Starting at 1 gives an empty row one line, matching PageBreaker::addRow's minimum.
    int lines = 1;
    for (const WrappedText &cell : row)
        lines = std::max(lines, cell.lineCount());
    return lines;
}

qreal PageGeometry::firstPageRoom() const
{
    // The room is the page height less the head, the heading row and the foot; PageBreaker fills
    // exactly this.
    return pageSize.height() - firstPageHead - headingRowHeight - footHeight;
}

qreal PageGeometry::laterPageRoom() const
{
    return pageSize.height() - laterPageHead - headingRowHeight - footHeight;
}

} // namespace tarmelon
