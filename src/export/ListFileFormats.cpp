// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ListFileFormats.h"

#include "export/ListAsCsv.h"
#include "export/ListAsPdf.h"
#include "export/ListAsXlsx.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarmelon {

std::span<const ListFileFormat> listFileFormats()
{
    static const ListFileFormat formats[] = {
        {u"csv"_s, u"Таблица CSV (*.csv)"_s,
         [](const ShownList &list, const ListNaming &, const QString &path, const Progress &progress) {
             return writeListAsCsv(list, path, progress);
         }},
        {u"xlsx"_s, u"Книга Excel (*.xlsx)"_s,
         [](const ShownList &list, const ListNaming &, const QString &path, const Progress &progress) {
             return writeListAsXlsx(list, path, progress);
         }},
        {u"pdf"_s, u"Документ PDF (*.pdf)"_s,
         [](const ShownList &list, const ListNaming &naming, const QString &path, const Progress &progress) {
             return writeListAsPdf(list, naming.title, naming.date, path, progress);
         }},
    };
    return formats;
}

const ListFileFormat &formatToSave(QString &path, const QString &chosenFilter)
{
    const std::span<const ListFileFormat> formats = listFileFormats();
    // Lower-casing lets "Список.XLSX" match "xlsx"; a name with no extension gives an empty
    // suffix, which matches no row here, since each suffix in the table is non-empty.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const ListFileFormat &format : formats) {
        if (format.suffix == suffix)
            return format;
    }
    // Reached only when the extension names no format. For example, "отчёт" with the PDF filter
    // chosen becomes "отчёт.pdf", and "a.txt" with an unknown filter becomes "a.txt.csv".
    const auto chosen = std::find_if(formats.begin(), formats.end(),
                                     [&](const ListFileFormat &format) { return format.filter == chosenFilter; });
    const ListFileFormat &format = chosen != formats.end() ? *chosen : formats.front();
    // The caller's path is changed in place, so the caller saves under the name with the added
    // extension.
    path += u'.' + format.suffix;
    return format;
}

} // namespace tarmelon
