// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/CatalogueAtStart.h"

#include "core/CatalogueFileCheck.h"
#include "core/CatalogueLocations.h"
#include "ui/widgets/Dialogs.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Function-local static that holds the path asked for until catalogueAtStart takes it; an empty
// string means nothing was asked for.
QString &requested()
{
    static QString path;
    return path;
}

// The fallback result: database.db in the current folder, created when missing and not remembered,
// with a note that ends by saying that database.db was opened.
CatalogueAtStart fallingBack(const QString &note)
{
    return {u"database.db"_s, tarmelon::Database::OpenMode::CreateIfMissing, false,
            note + u" Открыт database.db в текущей папке."_s};
}

} // namespace

void requestCatalogueAtStart(const QString &path)
{
    // The path is made absolute against the current folder at the time of this call, so a later
    // change of folder does not move it.
    requested() = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

CatalogueAtStart catalogueAtStart()
{
    // std::exchange empties the request, so a second call goes back to the remembered catalogue.
    const QString asked = std::exchange(requested(), QString());
    const bool named = !asked.isEmpty();
    const QString path = named ? asked : tarmelon::rememberedCatalogue();
    if (path.isEmpty())
        return {u"database.db"_s, tarmelon::Database::OpenMode::CreateIfMissing, false, {}};
    const tarmelon::CatalogueFileCheck check = tarmelon::checkCatalogueFile(path);
    // The file is opened as it exists and is remembered for the next start.
    if (check.mayOpen())
        return {path, tarmelon::Database::OpenMode::ExistingOnly, true, {}};
    const QString name = QDir::toNativeSeparators(path);
    // A remembered file on a drive not mounted is no fault worth a box.
    if (!named && check.kind == tarmelon::CatalogueFileKind::Missing)
        return fallingBack(u"Каталог %1, открытый в прошлый раз, не найден."_s.arg(name));
    // A refused file that was named, or a remembered one refused for a reason other than being
    // missing, gets this box.
    Dialogs::error(check.problemText);
    return fallingBack(u"Каталог %1 не открыт."_s.arg(name));
}
