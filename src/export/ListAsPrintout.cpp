// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ListAsPrintout.h"

#include "export/ListPages.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <limits>

namespace tarmelon {

void useListPageLayout(QPagedPaintDevice &device)
{
    // Each on its own, so that margins a printer refuses do not take the page
    // size and orientation with them.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(QPageLayout::Landscape);
    device.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

ExportResult writeListAsPrintout(const ShownList &list, const QString &title, QDate date, QPrinter &printer,
                                 const Progress &progress)
{
    ListPages pages(list, title, date);
    // No range chosen reads as pages 0 to 0.
    const int firstPage = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int lastPage = printer.toPage() > 0 ? printer.toPage() : std::numeric_limits<int>::max();
    return pages.layOutAndPaint(printer, firstPage, lastPage, progress);
}

} // namespace tarmelon
