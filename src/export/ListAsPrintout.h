// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Progress.h"
#include "core/ShownList.h"
#include "export/ExportResult.h"

#include <QDate>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace tarmelon {

// The pages the list is printed on unless the person picks others: A4
// landscape, which gives the six columns room, with narrow margins. Where a
// printer cannot print that close to the edge it keeps its own least margins.
void useListPageLayout(QPagedPaintDevice &device);

// Prints the list on the printer as it is set up, its page layout as the
// person left it, and only the pages of its range when one is chosen. This is
// what a print preview asks for, again whenever the layout changes.
ExportResult writeListAsPrintout(const ShownList &list, const QString &title, QDate date, QPrinter &printer,
                                 const Progress &progress = {});

} // namespace tarmelon
