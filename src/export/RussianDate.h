// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

namespace tarmelon {

// A date as a Russian reader writes it in a heading: «13 декабря 2026 г.»,
// the month in the genitive, whatever the system's language.
QString russianLongDate(QDate date);

} // namespace tarmelon
