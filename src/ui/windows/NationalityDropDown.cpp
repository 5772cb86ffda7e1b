// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/NationalityDropDown.h"

#include "core/NationalityList.h"
#include "ui/accessibility/DropDownList.h"

#include <QComboBox>

namespace {

// Shared by every nationality drop-down, so both boxes draw their items at one height.
constexpr int NationalityItemHeight = 16; // px, as the windows were drawn

} // namespace

void setUpNationalityDropDown(QComboBox *comboBox)
{
    setUpDropDownList(comboBox, NationalityItemHeight);
}

void loadNationalityDropDown(QComboBox *comboBox, const QString &fileName)
{
    // Emptied before the read: a read that throws skips the lines below and must not leave the
    // previous file's items behind.
    comboBox->clear();
    comboBox->addItems(tarmelon::readNationalityList(fileName));
    comboBox->setCurrentIndex(0);
}
