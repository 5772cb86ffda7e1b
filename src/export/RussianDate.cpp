// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/RussianDate.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace tarmelon {

QString russianLongDate(QDate date)
{
    // The format's month name is the genitive one («декабря»); the stand-alone
    // name («декабрь») is what a calendar heading uses.
    return QLocale(QLocale::Russian, QLocale::Russia).toString(date, u"d MMMM yyyy 'г.'"_s);
}

} // namespace tarmelon
