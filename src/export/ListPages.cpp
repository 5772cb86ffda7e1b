// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ListPages.h"

#include "export/PageGeometry.h"
#include "export/PagePainting.h"
#include "export/RowLines.h"
#include "export/RussianDate.h"

#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// Often enough that a cancel is felt at once, seldom enough to cost nothing.
constexpr qint64 rowsBetweenProgress = 512;

} // namespace

ListPages::ListPages(const ShownList &list, QString title, QDate date)
    : m_list(list)
    , m_title(std::move(title))
    , m_date(date)
{
}

ListPages::~ListPages() = default;

bool ListPages::layOut(QPagedPaintDevice &device, const Progress &progress)
{
    // The old pages are cleared first, so a stop below leaves none, as pageCount() then reports.
    m_pages.clear();
    // The geometry is measured on this device; paint() later asks fits() whether it still holds
    // for the device it is given.
    m_geometry = std::make_unique<PageGeometry>(device, m_list, m_title);
    const PageGeometry &geometry = *m_geometry;
    // A row's padding is paddingY above and below its lines, the same sum paintPage adds to each
    // row's height.
    PageBreaker breaker(geometry.firstPageRoom(), geometry.laterPageRoom(), geometry.body.lineHeight,
                        2 * geometry.paddingY);
    RowLines rowLines(geometry);
    const qint64 rows = m_list.rowCount();
    for (qint64 row = 0; row < rows; ++row) {
        // Progress is asked at rows 0, 512, 1024 and so on. On a stop the geometry is dropped as
        // well, so the next paint() lays out anew.
        if (progress && row % rowsBetweenProgress == 0 && !progress(row, rows)) {
            m_geometry.reset();
            return false;
        }
        breaker.addRow(rowLines.of(m_list.row(row)));
    }
    // For an empty list the loop never runs, so this (0, 0) call is the only one.
    if (progress && !progress(rows, rows)) {
        m_geometry.reset();
        return false;
    }
    // The breaker always holds at least one page, so an empty list still prints one page with
    // headings and no rows.
    m_pages = breaker.pages();
    return true;
}

int ListPages::pageCount() const
{
    return static_cast<int>(m_pages.size());
}

const std::vector<PageSpan> &ListPages::pages() const
{
    return m_pages;
}

ExportResult ListPages::paint(QPagedPaintDevice &device, const Progress &progress)
{
    // The largest int stands for "to the end"; paint() clips it to pageCount().
    return paint(device, 1, std::numeric_limits<int>::max(), progress);
}

ExportResult ListPages::layOutAndPaint(QPagedPaintDevice &device, int firstPage, int lastPage, const Progress &progress)
{
    // Painting a row, into a PDF above all, costs about ten times laying it
    // out (the bench's print line): the progress shows the two in that measure.
    constexpr qint64 layoutShare = 1;
    constexpr qint64 paintShare = 9;
    const qint64 rows = m_list.rowCount();
    // Each part maps its own done/total onto a slice of one total of 10 × rows. With 1000 rows,
    // layout at row 512 reports 512 of 10000, and painting half done reports 1000 +
    // 500·9·1000/1000 = 5500.
    const auto part = [&](qint64 before, qint64 share) -> Progress {
        if (!progress)
            return {};
        return [&progress, before, share, rows](qint64 done, qint64 total) {
            // The total > 0 test avoids dividing by zero when there is nothing to lay out or
            // paint.
            return progress(before + (total > 0 ? done * share * rows / total : 0), (layoutShare + paintShare) * rows);
        };
    };
    if (!layOut(device, part(0, layoutShare)))
        return ExportResult::stopped();
    return paint(device, firstPage, lastPage, part(layoutShare * rows, paintShare));
}

ExportResult ListPages::paint(QPagedPaintDevice &device, int firstPage, int lastPage, const Progress &progress)
{
    // A layout made here takes no progress, so it cannot be stopped; it runs when nothing was laid
    // out or the device changed.
    if (!m_geometry || !m_geometry->fits(device))
        layOut(device);
    firstPage = std::max(firstPage, 1);
    lastPage = std::min(lastPage, pageCount());
    // For example, pages 5 to 7 asked of a 3-page list clip to 5..3, which is empty.
    if (firstPage > lastPage)
        return ExportResult::failed(u"Нет страниц для печати."_s);

    const qint64 firstRow = m_pages[static_cast<std::size_t>(firstPage - 1)].firstRow;
    // The rows from the first row of firstPage to the end of lastPage are the measure the progress
    // counts against.
    const qint64 rows = m_pages[static_cast<std::size_t>(lastPage - 1)].endRow - firstRow;
    QPainter painter;
    if (!painter.begin(&device))
        return ExportResult::failed(u"Не удалось начать печать."_s);
    // The page number is filled in per page below. The count line gives the whole list's rows,
    // grouped in the Russian manner, even when only some pages are printed.
    PageFrame frame{0, pageCount(), russianLongDate(m_date),
                    u"Организаций: %1"_s.arg(QLocale(QLocale::Russian, QLocale::Russia).toString(m_list.rowCount()))};
    for (int page = firstPage; page <= lastPage; ++page) {
        const PageSpan &span = m_pages[static_cast<std::size_t>(page - 1)];
        // Asked before each page, with the rows painted so far counted from the first printed row.
        if (progress && !progress(span.firstRow - firstRow, rows))
            return ExportResult::stopped();
        // The first page comes with painter.begin(); only later pages need newPage().
        if (page > firstPage && !device.newPage())
            return ExportResult::failed(u"Не удалось начать новую страницу."_s);
        frame.number = page;
        paintPage(painter, *m_geometry, m_list, span, frame);
    }
    if (!painter.end())
        return ExportResult::failed(u"Не удалось закончить печать."_s);
    if (progress && !progress(rows, rows))
        return ExportResult::stopped();
    return ExportResult::written();
}

} // namespace tarmelon
