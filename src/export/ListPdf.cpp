// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ListPdf.h"

#include "export/ListPages.h"
#include "export/ListPrinting.h"

#include <QDir>
#include <QPdfWriter>
#include <QSaveFile>

#include <limits>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

ExportResult writeFailed(const QString &path, const QString &reason)
{
    return ExportResult{false, false,
                        u"Не удалось записать файл «%1»: %2"_s.arg(QDir::toNativeSeparators(path), reason)};
}

} // namespace

ExportResult writeListAsPdf(const ShownList &list, const QString &title, QDate date, const QString &path,
                            const Progress &progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeFailed(path, file.errorString());
    ExportResult result;
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(u"Тармелон"_s);
        useListPageLayout(writer);
        ListPages pages(list, title, date);
        result = pages.layOutAndPaint(writer, 1, std::numeric_limits<int>::max(), progress);
    }
    if (!result.ok) {
        file.cancelWriting();
        if (!result.cancelled)
            return writeFailed(path, result.errorText);
        return result;
    }
    if (!file.commit())
        return writeFailed(path, file.errorString());
    return result;
}

} // namespace tarmelon
