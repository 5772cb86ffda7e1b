// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QComboBox;

// The nationality drop-downs of the search window and the record editor, each
// filled from a nationality list file of its own.

// A drop-down list of the windows' kind with items of the nationalities' height.
void setUpNationalityDropDown(QComboBox *comboBox);

// The lines of the file, named as given, become the items, the first one
// current (none of an empty list). The old items go first: a file that cannot
// be read throws (tarmelon::CannotOpenFile) and leaves the list empty.
void loadNationalityDropDown(QComboBox *comboBox, const QString &fileName);
