// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/PageStyle.h"

#include <QPaintDevice>

using namespace Qt::StringLiterals;

namespace tarmelon::pagestyle {

namespace {

// Every font of the page is made here, the family named first and a sans-serif hint as the
// fallback; the size stays in points and becomes device units only when laid out.
QFont liberationSans(qreal points, bool bold = false)
{
    QFont font(u"Liberation Sans"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

QFont bodyFont()
{
    return liberationSans(9);
}
QFont headingFont()
{
    return liberationSans(9, true);
}
QFont titleFont()
{
    return liberationSans(14, true);
}
QFont subtitleFont()
{
    return liberationSans(10);
}
QFont marginFont()
{
    return liberationSans(8);
}

// A point is 1/72 inch, so the device's vertical logical resolution turns it into painter units:
// at 300 dpi a 0.5-point grid line is 0.5 × 300 / 72 ≈ 2.08 units.
qreal toDevice(qreal points, const QPaintDevice &device)
{
    return points * device.logicalDpiY() / 72.0;
}

} // namespace tarmelon::pagestyle
