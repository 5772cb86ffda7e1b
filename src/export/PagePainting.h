// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ShownList.h"
#include "export/PageBreaks.h"

#include <QString>

class QPainter;

namespace tarmelon {

struct PageGeometry;

// What stands around the rows of one page.
struct PageFrame
{
    int number = 1;
    int count = 1;
    // Under the title, on the first page.
    QString dateLine;
    QString countLine;
};

// Paints one page: on the first the title, the date and the count, on the
// others the title cut to one line; then the column headings, the page's
// rows with the grid, and the page number at the foot.
void paintPage(QPainter &painter, const PageGeometry &geometry, const ShownList &list, const PageSpan &span,
               const PageFrame &frame);

} // namespace tarmelon
