// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;
class QPointF;
class QTextLayout;

namespace tarmelon {

// The widths of the letters of the common alphabets one by one: most cells
// are made of nothing else, and adding up their widths costs a fraction of
// shaping the text. Kerning makes the sum differ a little from the text's
// true width.
class LetterWidths
{
public:
    explicit LetterWidths(const QFontMetricsF &metrics);
    // The sum, or nothing when the text holds a letter outside the table.
    std::optional<qreal> sum(const QString &text) const;

private:
    std::vector<qreal> m_widths; // by code, negative where unknown
};

// A font as it stands on one paint device: measured at the device's
// resolution, so that what is laid out is what gets painted.
struct DeviceFont
{
    // The table of letter widths takes a moment to make: worth it only for
    // the font of the cells.
    enum class Letters { Untabled, Tabled };
    DeviceFont(const QFont &font, QPaintDevice &device, Letters letters = Letters::Untabled);

    QFont font;
    QPaintDevice *device;
    QFontMetricsF metrics;
    qreal lineHeight;
    std::optional<LetterWidths> letters;
};

// A text set in a column of a given width, every character of it on the paper:
// on one line when it fits, else broken at word boundaries, and anywhere
// within a word wider than the column. Line breaks in the text are kept.
class WrappedText
{
public:
    WrappedText(const QString &text, const DeviceFont &font, qreal width);
    ~WrappedText();
    WrappedText(WrappedText &&) noexcept;
    WrappedText &operator=(WrappedText &&) noexcept;

    int lineCount() const { return m_lineCount; }
    // Draws the lines [fromLine, toLine), the first of them with its top at
    // topLeft, in the painter's pen. The painter's font must be the text's.
    void draw(QPainter &painter, const QPointF &topLeft, int fromLine, int toLine) const;

private:
    QString m_text;
    qreal m_lineHeight = 0;
    qreal m_ascent = 0;
    int m_lineCount = 1;
    // Only for text on more than one line: most cells fit on one, and a width
    // check costs far less than a layout.
    std::unique_ptr<QTextLayout> m_layout;
};

// The text cut to at most maxLines lines of the width, the last line ending in
// «…» when anything was left out.
QString cutToLines(const QString &text, const DeviceFont &font, qreal width, int maxLines);

} // namespace tarmelon
