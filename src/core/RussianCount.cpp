// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RussianCount.h"

using namespace Qt::StringLiterals;

namespace tarmelon {

QString russianCount(qint64 count, QStringView one, QStringView few, QStringView many)
{
    const qint64 lastTwo = count % 100;
    const qint64 last = count % 10;
    QStringView noun = many;
    // Endings 11 to 14 keep many: 111 takes many, 121 takes one (last 1), 23 takes few, and 0 or 5
    // to 9 keep many.
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1)
            noun = one;
        else if (last >= 2 && last <= 4)
            noun = few;
    }
    return u"%1 %2"_s.arg(count).arg(noun);
}

} // namespace tarmelon
