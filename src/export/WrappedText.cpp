// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/WrappedText.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// Where the sum of the letters' widths is this far from the column's width,
// kerning cannot tip the balance; nearer, the text is measured as shaped.
constexpr qreal kerningAllowance = 0.03;

// Latin, Greek and Cyrillic with their punctuation, dashes, quotes and «№»;
// no combining marks, whose width depends on their neighbours.
constexpr std::pair<char16_t, char16_t> tabledLetters[] = {
    {0x0020, 0x007E}, {0x00A0, 0x02FF}, {0x0370, 0x0482}, {0x048A, 0x052F},
    {0x2010, 0x2027}, {0x2030, 0x205E}, {0x2116, 0x2116},
};
constexpr std::size_t tableSize = 0x2117;

bool holdsLineBreak(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// QTextLayout breaks lines only at the Unicode line separator.
QString withLineSeparators(QString text)
{
    text.replace(u"\r\n"_s, QString(QChar::LineSeparator));
    text.replace(u'\r', QChar::LineSeparator);
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
    return text;
}

bool fitsOnOneLine(const QString &text, const DeviceFont &font, qreal width)
{
    if (holdsLineBreak(text))
        return false;
    if (const std::optional<qreal> letters = font.letters ? font.letters->sum(text) : std::nullopt) {
        if (*letters <= width * (1 - kerningAllowance))
            return true;
        if (*letters > width * (1 + kerningAllowance))
            return false;
    }
    return font.metrics.horizontalAdvance(text) <= width;
}

std::unique_ptr<QTextLayout> layOutLines(const QString &text, const DeviceFont &font, qreal width)
{
    auto layout = std::make_unique<QTextLayout>(withLineSeparators(text), font.font, font.device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    for (int index = 0;; ++index) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // One pitch for every line, as for the cells on one line, so that the
        // lines of neighbouring cells stand side by side.
        line.setPosition(QPointF(0, index * font.lineHeight));
    }
    layout->endLayout();
    return layout;
}

} // namespace

LetterWidths::LetterWidths(const QFontMetricsF &metrics)
    : m_widths(tableSize, -1)
{
    for (const auto &[first, last] : tabledLetters) {
        for (char16_t code = first; code <= last; ++code) {
            // A letter the font lacks comes from another font, of other widths.
            if (metrics.inFont(QChar(code)))
                m_widths[code] = metrics.horizontalAdvance(QChar(code));
        }
    }
}

std::optional<qreal> LetterWidths::sum(const QString &text) const
{
    qreal sum = 0;
    for (const QChar letter : text) {
        const char16_t code = letter.unicode();
        if (code >= m_widths.size() || m_widths[code] < 0)
            return std::nullopt;
        sum += m_widths[code];
    }
    return sum;
}

DeviceFont::DeviceFont(const QFont &font, QPaintDevice &device, Letters tabled)
    : font(font, &device)
    , device(&device)
    , metrics(this->font, &device)
    , lineHeight(metrics.lineSpacing())
{
    if (tabled == Letters::Tabled)
        letters.emplace(metrics);
}

WrappedText::WrappedText(const QString &text, const DeviceFont &font, qreal width)
    : m_text(text)
    , m_lineHeight(font.lineHeight)
    , m_ascent(font.metrics.ascent())
{
    if (fitsOnOneLine(text, font, width))
        return;
    m_layout = layOutLines(text, font, width);
    m_lineCount = std::max(m_layout->lineCount(), 1);
}

WrappedText::~WrappedText() = default;
WrappedText::WrappedText(WrappedText &&) noexcept = default;
WrappedText &WrappedText::operator=(WrappedText &&) noexcept = default;

void WrappedText::draw(QPainter &painter, const QPointF &topLeft, int fromLine, int toLine) const
{
    toLine = std::min(toLine, m_lineCount);
    if (!m_layout) {
        if (fromLine <= 0 && toLine > 0)
            painter.drawText(topLeft + QPointF(0, m_ascent), m_text);
        return;
    }
    const QPointF origin = topLeft - QPointF(0, fromLine * m_lineHeight);
    for (int index = std::max(fromLine, 0); index < toLine; ++index)
        m_layout->lineAt(index).draw(&painter, origin);
}

QString cutToLines(const QString &text, const DeviceFont &font, qreal width, int maxLines)
{
    const auto layout = layOutLines(text, font, width);
    if (layout->lineCount() <= maxLines)
        return text;
    const QString laidOut = layout->text();
    const int lastLineStart = layout->lineAt(maxLines - 1).textStart();
    const QString rest = laidOut.mid(lastLineStart).replace(QChar::LineSeparator, u' ');
    return laidOut.left(lastLineStart) + font.metrics.elidedText(rest, Qt::ElideRight, width);
}

} // namespace tarmelon
