// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Progress.h"
#include "core/ShownList.h"
#include "export/ExportResult.h"

#include <QDate>
#include <QString>

namespace tarmelon {

// Writes the list as a PDF of the pages it prints on, A4 landscape. The file
// is whole or not written: a failure leaves a file already at the path as it
// was, and a cancel leaves no trace.
ExportResult writeListAsPdf(const ShownList &list, const QString &title, QDate date, const QString &path,
                            const Progress &progress = {});

} // namespace tarmelon
