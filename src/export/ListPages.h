// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Progress.h"
#include "core/ShownList.h"
#include "export/ExportResult.h"
#include "export/PageBreaks.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

class QPagedPaintDevice;

namespace tarmelon {

struct PageGeometry;

// The shown list as printed pages, for a printer and for a PDF alike. The
// first page says what the list shows, of when and how many rows; every page
// repeats the column headings and says which page of how many it is. Every
// cell is printed whole, wrapped in its column, and a row taller than a page
// goes on over the next.
//
// The pages are laid out for one device as it is set up (its page size,
// orientation and margins are kept as given), then painted on it. The list
// must stay as it is meanwhile.
class ListPages
{
public:
    ListPages(const ShownList &list, QString title, QDate date = QDate::currentDate());
    ~ListPages();
    ListPages(const ListPages &) = delete;
    ListPages &operator=(const ListPages &) = delete;

    // Breaks the list into the device's pages. Progress counts rows; false
    // when cancelled, and then there are no pages.
    bool layOut(QPagedPaintDevice &device, const Progress &progress = {});
    int pageCount() const;
    const std::vector<PageSpan> &pages() const;

    // Paints the pages firstPage to lastPage, numbered from 1, each on a
    // sheet of its own, on the device last laid out for (any other is laid
    // out for first). Progress counts the rows painted.
    ExportResult paint(QPagedPaintDevice &device, int firstPage, int lastPage, const Progress &progress = {});
    ExportResult paint(QPagedPaintDevice &device, const Progress &progress = {});

    // Both of the above, with one progress over the two.
    ExportResult layOutAndPaint(QPagedPaintDevice &device, int firstPage, int lastPage, const Progress &progress = {});

private:
    const ShownList &m_list;
    QString m_title;
    QDate m_date;
    std::unique_ptr<PageGeometry> m_geometry;
    std::vector<PageSpan> m_pages;
};

} // namespace tarmelon
