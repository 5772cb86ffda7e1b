// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/ProgramSettings.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

std::unique_ptr<QSettings> programSettings()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // IniFormat keeps the settings as a plain file at exactly this path on every platform, never
    // in a system registry.
    return std::make_unique<QSettings>(QDir(folder).filePath(u"tarmelon/tarmelon.conf"_s), QSettings::IniFormat);
}
