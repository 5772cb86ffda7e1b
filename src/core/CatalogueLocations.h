// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarmelon {

// The catalogue opened last, by the command line or a command, which the next
// start without a file named opens again; empty when none was. Kept in the
// user's settings under the program's own names, so that nothing sets the
// application's name (which would change every caption).
QString rememberedCatalogue();
void rememberCatalogue(const QString &absolutePath);

// The catalogue delivered with the program, whose reference lists a new
// catalogue starts from: where the package installs it
// (…/share/tarmelon/database.db beside …/lib/tarmelon), where the build makes it
// (data/ beside src/app/), or in the program's own folder; empty when none of
// them holds one. Found from the program's folder, so that tests set it there.
QString deliveredCatalogue();

} // namespace tarmelon
