// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

#include <memory>

// What the program remembers across starts (the folder of the last import,
// the file type a list was last saved as), in the person's configuration
// folder ($XDG_CONFIG_HOME/tarmelon/tarmelon.conf). The file is named here,
// not by the application's names, which would change the windows' captions;
// and it is looked up at each use, so that a test pointing XDG_CONFIG_HOME at
// a folder of its own keeps the real one untouched.
std::unique_ptr<QSettings> programSettings();
