// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarmelon {

// The folder that holds the program file. Tests put another folder in its place,
// so that they never write into the build folder and can run side by side.
QString programFolder();
void setProgramFolder(const QString &folder); // an empty folder restores the real one

} // namespace tarmelon
