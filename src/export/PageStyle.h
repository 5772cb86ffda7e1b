// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>

class QPaintDevice;

namespace tarmelon::pagestyle {

// The look of the printed list, in points, so that it reads the same on every
// printer and in the PDF whatever their resolution.

// The interface's font at sizes for paper.
QFont bodyFont();     // the cells
QFont headingFont();  // the column headings: the body's size, bold
QFont titleFont();    // what the list shows, on the first page
QFont subtitleFont(); // the date and the count under the title
QFont marginFont();   // the page number and the title repeated on later pages

constexpr qreal cellPaddingX = 2.5;
constexpr qreal cellPaddingY = 1.5;
constexpr qreal gridLineWidth = 0.5;
constexpr qreal gapUnderTitle = 2.0;
constexpr qreal gapAboveTable = 8.0;
constexpr qreal gapAboveFooter = 6.0;
// A title longer than this many lines ends in «…»: a search fragment can be
// pages long, and the list itself must still start on the first page.
constexpr int titleMaxLines = 4;

inline const QColor textColour{0, 0, 0};
inline const QColor marginTextColour{80, 80, 80};
inline const QColor gridColour{110, 110, 110};
inline const QColor headingFill{228, 228, 228};

// Points in the units of the device's painter.
qreal toDevice(qreal points, const QPaintDevice &device);

} // namespace tarmelon::pagestyle
