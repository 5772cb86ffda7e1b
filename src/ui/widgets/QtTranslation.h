// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLibraryInfo>
#include <QString>

// Qt draws some texts of its own: a field's context menu ("Отменить",
// "Вставить"…), the buttons of its standard dialogs. The interface is Russian
// whatever the system's locale, so Qt's Russian translation is loaded always.
// A system without it shows those few texts in English and carries on: the
// program never stops for want of it. Call once the application object exists;
// the result says whether the translation was found.
bool installQtTranslation(const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
