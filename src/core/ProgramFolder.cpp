// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ProgramFolder.h"

#include <QCoreApplication>

namespace tarmelon {

namespace {

QString &replacement()
{
    // A function-local static, made on first use and shared by both functions below.
    static QString folder;
    return folder;
}

} // namespace

QString programFolder()
{
    // Empty means no replacement was set, so the executable's own folder is used.
    return replacement().isEmpty() ? QCoreApplication::applicationDirPath() : replacement();
}

void setProgramFolder(const QString &folder)
{
    replacement() = folder;
}

} // namespace tarmelon
