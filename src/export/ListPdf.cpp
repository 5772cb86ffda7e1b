// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ListPdf.h"

#include "export/FileErrorText.h"
#include "export/ListPages.h"
#include "export/ListPrinting.h"
#include "export/ReplacingFile.h"

#include <QFile>
#include <QPdfWriter>

#include <cerrno>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarmelon {

ExportResult writeListAsPdf(const ShownList &list, const QString &title, QDate date, const QString &path,
                            const Progress &progress)
{
    // The PDF is written at the file's temporary path and reaches path only through commit() at
    // the end; each earlier return skips it.
    ReplacingFile file(path);
    if (!file.create())
        return ExportResult::failed(file.errorText());
    QFile pdf(file.temporaryPath());
    // errno is cleared so that fileErrorText reports this call's error and not one left over from
    // before.
    errno = 0;
    if (!pdf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return ExportResult::failed(fileErrorText(errno));
    ExportResult result;
    {
        // The writer and the pages live in this block, so both are gone before the file is flushed
        // and checked below.
        QPdfWriter writer(&pdf);
        writer.setTitle(title);
        writer.setCreator(u"Тармелон"_s);
        useListPageLayout(writer);
        ListPages pages(list, title, date);
        result = pages.layOutAndPaint(writer, 1, std::numeric_limits<int>::max(), progress);
    }
    // A stop or failure returns here, before commit().
    if (!result.ok)
        return result;
    // The PDF engine does not look whether its writes reached the file.
    errno = 0;
    // Flushing and then reading the file's error state shows whether the writes reached the file.
    if (!pdf.flush() || pdf.error() != QFileDevice::NoError)
        return ExportResult::failed(fileErrorText(errno));
    pdf.close();
    if (!file.commit())
        return ExportResult::failed(file.errorText());
    return result;
}

} // namespace tarmelon
