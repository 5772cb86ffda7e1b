// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShownList.h"
#include "export/ColumnWidths.h"
#include "export/WrappedText.h"

#include <QSizeF>
#include <QString>

#include <array>

class QPaintDevice;

namespace tarmelon {

// Where everything stands on the pages of one device, in its painter's units:
// the fonts measured there, the columns, and the heights of what frames the
// rows on the first page and on the others.
struct PageGeometry
{
    PageGeometry(QPaintDevice &device, const ShownList &list, const QString &title);

    // True when this is the device measured, with the same size and resolution.
    bool fits(const QPaintDevice &device) const;

    WrappedText wrapCell(std::size_t column, const QString &text) const;
    using WrappedRow = std::array<WrappedText, ShownList::ColumnCount>;
    WrappedRow wrapRow(const ShownList::Row &row) const;
    static int lineCount(const WrappedRow &row);

    QSizeF pageSize;
    int resolution;

    DeviceFont body;
    DeviceFont heading;
    DeviceFont title;
    DeviceFont subtitle;
    DeviceFont margin;

    qreal paddingX;
    qreal paddingY;
    qreal gridLineWidth;
    ColumnWidths columns;

    // The title as it stands on the first page, and cut to one line for the
    // head of the others.
    QString firstPageTitle;
    QString runningTitle;
    // From the top of the first page to its date line, under the title.
    qreal dateLineTop;
    // From the top of a page to the top of its table.
    qreal firstPageHead;
    qreal laterPageHead;
    // The column headings, at the top of the table on every page.
    QStringList headings;
    qreal headingRowHeight;
    // From the foot of the table's room to the foot of the page.
    qreal footHeight;

    // Room for rows under the headings.
    qreal firstPageRoom() const;
    qreal laterPageRoom() const;
};

} // namespace tarmelon
