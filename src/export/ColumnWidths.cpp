// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ColumnWidths.h"

#include "export/CellText.h"
#include "export/WrappedText.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace tarmelon {

namespace {

// Enough rows, spread over the whole list, to know what its columns hold; a
// hundred thousand rows would only tell the same at more cost.
constexpr qint64 sampledRows = 2000;
// A column's width is what this share of its sampled texts needs, so that one
// very long value does not widen a column that mostly holds short ones.
constexpr double typicalShare = 0.85;
// The least a column holds of the body text, in widths of a typical letter.
constexpr int leastLetters = 8;

// Words as the wrapping breaks lines: between spaces and at line breaks.
qreal longestWordWidth(const QString &text, const DeviceFont &font)
{
    qreal widest = 0;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !text[at].isSpace())
            continue;
        if (at > start)
            widest = std::max(widest, font.metrics.horizontalAdvance(text.mid(start, at - start)));
        start = at + 1;
    }
    return widest;
}

struct SampledWidths
{
    // What the typical share of the column's sampled texts needs, each no
    // wider than the table.
    std::array<qreal, ShownList::ColumnCount> typical{};
    // The longest word of the column's sampled texts, so that a rarer value
    // («Азербайджанцы» among «Татары») is not broken inside a word.
    std::array<qreal, ShownList::ColumnCount> longestWord{};
};

SampledWidths sampledWidths(const ShownList &list, const DeviceFont &body, qreal tableWidth)
{
    const qint64 rows = list.rowCount();
    const qint64 step = std::max<qint64>(1, rows / sampledRows);
    std::array<std::vector<qreal>, ShownList::ColumnCount> widths;
    SampledWidths sampled;
    for (qint64 row = 0; row < rows; row += step) {
        const ShownList::Row cells = list.row(row);
        for (std::size_t column = 0; column < widths.size(); ++column) {
            const QString text = cellText(cells[column]);
            widths[column].push_back(std::min(body.metrics.horizontalAdvance(text), tableWidth));
            sampled.longestWord[column] = std::max(sampled.longestWord[column], longestWordWidth(text, body));
        }
    }
    for (std::size_t column = 0; column < widths.size(); ++column) {
        std::vector<qreal> &sample = widths[column];
        if (sample.empty())
            continue;
        const auto nth = sample.begin() + static_cast<std::ptrdiff_t>(typicalShare * double(sample.size() - 1));
        std::nth_element(sample.begin(), nth, sample.end());
        sampled.typical[column] = *nth;
    }
    return sampled;
}

struct ColumnWants
{
    ColumnWidths least{};
    ColumnWidths wanted{};
};

ColumnWants columnWants(const ShownList &list, const DeviceFont &body, const DeviceFont &heading, qreal tableWidth,
                        qreal cellPadding)
{
    const QStringList headings = list.headings();
    const SampledWidths sampled = sampledWidths(list, body, tableWidth);
    const qreal leastText = leastLetters * body.metrics.averageCharWidth();
    // A word longer than an even share of the table is broken rather than
    // allowed to squeeze the other columns.
    const qreal longestWholeWord = tableWidth / ShownList::ColumnCount - 2 * cellPadding;
    ColumnWants wants;
    for (std::size_t column = 0; column < wants.least.size(); ++column) {
        const QString title = headings.value(static_cast<qsizetype>(column));
        wants.least[column] = std::max({longestWordWidth(title, heading), leastText,
                                        std::min(sampled.longestWord[column], longestWholeWord)})
                              + 2 * cellPadding;
        wants.wanted[column] = std::max({wants.least[column], sampled.typical[column] + 2 * cellPadding,
                                         heading.metrics.horizontalAdvance(title) + 2 * cellPadding});
    }
    return wants;
}

// Columns that want no more than an even share of what is left get what they
// want, so that short texts (a city, a nationality) stay on one line; the
// wider columns then share the rest, each keeping its least.
ColumnWidths share(const ColumnWants &wants, qreal tableWidth)
{
    ColumnWidths shared{};
    std::array<bool, ShownList::ColumnCount> settled{};
    qreal left = tableWidth;
    int open = ShownList::ColumnCount;
    for (bool settledOne = true; settledOne && open > 0;) {
        settledOne = false;
        const qreal evenShare = left / open;
        for (std::size_t column = 0; column < shared.size(); ++column) {
            if (settled[column] || wants.wanted[column] > evenShare)
                continue;
            shared[column] = wants.wanted[column];
            settled[column] = true;
            left -= wants.wanted[column];
            --open;
            settledOne = true;
        }
    }
    if (open == 0) {
        // Everything fits: the room to spare goes to each as it wants.
        for (qreal &width : shared)
            width *= tableWidth / (tableWidth - left);
        return shared;
    }
    qreal leastSum = 0;
    qreal wantedSum = 0;
    for (std::size_t column = 0; column < shared.size(); ++column) {
        if (!settled[column]) {
            leastSum += wants.least[column];
            wantedSum += wants.wanted[column];
        }
    }
    for (std::size_t column = 0; column < shared.size(); ++column) {
        if (settled[column])
            continue;
        const qreal least = wants.least[column];
        shared[column] = leastSum >= left
                             ? least * left / leastSum
                             : least + (wants.wanted[column] - least) * (left - leastSum) / (wantedSum - leastSum);
    }
    return shared;
}

} // namespace

ColumnWidths shareColumnWidths(const ShownList &list, const DeviceFont &body, const DeviceFont &heading,
                               qreal tableWidth, qreal cellPadding)
{
    return share(columnWants(list, body, heading, tableWidth, cellPadding), tableWidth);
}

} // namespace tarmelon
