// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarmelon {

// How writing the list out ended. Exactly one holds: the file is whole in its
// place (ok), the person stopped the work (cancelled), or it failed, and
// errorText says why in a sentence for a message box that names the file.
// Neither a stop nor a failure leaves anything changed behind.
struct ExportResult
{
    bool ok = false;
    bool cancelled = false;
    QString errorText;
    // Of a workbook written: how many of its cells hold a value cut at the
    // length a cell takes. The other formats keep every value whole.
    qint64 cellsCut = 0;

    static ExportResult written(qint64 cellsCut = 0) { return {true, false, {}, cellsCut}; }
    static ExportResult stopped() { return {false, true, {}, 0}; }
    static ExportResult failed(const QString &reason) { return {false, false, reason, 0}; }
};

} // namespace tarmelon
