// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchApplication.h"

#include "ui/widgets/Dialogs.h"

#include <QDir>

// With an empty name the inherited working directory stays. Otherwise, relative paths resolve
// inside the named folder.
BenchApplication::BenchApplication(const std::string &catalogueFolder)
{
    if (!catalogueFolder.empty())
        QDir::setCurrent(QString::fromStdString(catalogueFolder));
    Dialogs::setHandler([](const Dialogs::Box &) { return Dialogs::Answer::Ok; });
}
