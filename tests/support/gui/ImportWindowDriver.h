// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <functional>

class ImportWindow;

// Does what opens the import window, lets the given step answer it, and
// returns the counts and warnings the window showed each time it opened. A
// step that failed and left the window open has it closed with «Отмена».
QStringList whileTheImportWindowIsShown(const std::function<void()> &open,
                                        const std::function<void(ImportWindow &)> &answer);
