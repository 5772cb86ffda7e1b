// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CatalogueLocations.h"

#include "core/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

const QString lastCatalogueKey = u"catalogue/last"_s;

QSettings settings()
{
    return QSettings(u"tarmelon"_s, u"tarmelon"_s);
}

} // namespace

QString rememberedCatalogue()
{
    return settings().value(lastCatalogueKey).toString();
}

void rememberCatalogue(const QString &absolutePath)
{
    QSettings kept = settings();
    kept.setValue(lastCatalogueKey, absolutePath);
    // Writes the key out now instead of waiting for a later flush, so the path is stored even if
    // the program ends soon after.
    kept.sync();
}

QString deliveredCatalogue()
{
    const QDir folder(programFolder());
    // Tried in this order, each relative to the program's folder; the first that is a regular file
    // wins, so an installed catalogue hides a built one.
    const QString places[] = {u"../../share/tarmelon/database.db"_s, u"../../data/database.db"_s, u"database.db"_s};
    for (const QString &place : places) {
        const QFileInfo file(folder.filePath(place));
        // cleanPath folds the "../.." steps, so the returned path names the file directly.
        if (file.isFile())
            return QDir::cleanPath(file.absoluteFilePath());
    }
    return {};
}

} // namespace tarmelon
