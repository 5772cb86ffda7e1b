// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace tarmelon {

// A count with its noun in the form Russian takes after that number:
// «1 поле», «3 поля», «5 полей», «11 полей», «21 поле».
QString russianCount(qint64 count, QStringView one, QStringView few, QStringView many);

} // namespace tarmelon
