// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/export/PdfReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to sixty seconds. A timeout, crash or non-zero exit records a test failure and
    // gives an empty text, so callers then find nothing.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QTest::qFail(qPrintable(program + u" failed: "_s + QString::fromUtf8(process.readAllStandardError())), __FILE__,
                     __LINE__);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString infoLine(const QString &path, const QString &name)
{
    const QString info = run(u"pdfinfo"_s, {u"-enc"_s, u"UTF-8"_s, path});
    // MultilineOption lets ^ and $ match at each line; for example, the line "Pages:    3" gives
    // "3".
    const QRegularExpression line(u"^"_s + name + u":\\s*(.*)$"_s, QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

struct Word
{
    double left = 0;
    double top = 0;
    QString text;
};

// pdftotext -bbox: every word with its box, page by page.
QList<QList<Word>> wordsByPage(const QString &path)
{
    const QString boxes = run(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, u"-bbox"_s, path, u"-"_s});
    // The captures are xMin, yMin and the word's text, which pdftotext writes with XML escapes.
    const QRegularExpression word(u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"_s);
    QList<QList<Word>> pages;
    // Splitting at "<page " leaves the header first, and mid(1) drops it; each remaining piece is
    // one page.
    for (const QString &page : boxes.split(u"<page "_s).mid(1)) {
        QList<Word> words;
        for (const QRegularExpressionMatch &match : word.globalMatch(page)) {
            QString text = match.captured(3);
            text.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s);
            // &amp; is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
            text.replace(u"&apos;"_s, u"'"_s).replace(u"&amp;"_s, u"&"_s);
            words.append({match.captured(1).toDouble(), match.captured(2).toDouble(), text});
        }
        pages.append(words);
    }
    return pages;
}

// Words of one line differ a little in height where a fallback font stands
// in; lines of text are ten points apart.
void sortIntoLines(QList<Word> &words)
{
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) { return a.top < b.top; });
    // Starting far above any page means the first word always opens a new line.
    double lineTop = -1e9;
    QList<std::pair<double, Word>> lined;
    for (const Word &word : words) {
        if (word.top - lineTop > 3)
            lineTop = word.top;
        lined.append({lineTop, word});
    }
    // Ordering by line and then by left edge puts the words in reading order.
    std::stable_sort(lined.begin(), lined.end(), [](const auto &a, const auto &b) {
        return a.first < b.first || (a.first == b.first && a.second.left < b.second.left);
    });
    for (qsizetype index = 0; index < words.size(); ++index)
        words[index] = lined[index].second;
}

} // namespace

QString pdfColumnText(const QString &path, const QStringList &headings, int column)
{
    QStringList columnWords;
    for (QList<Word> &words : wordsByPage(path)) {
        sortIntoLines(words);
        // The first occurrence of the first heading, in reading order, marks the heading line; a
        // page without it is skipped.
        const auto first = std::find_if(words.cbegin(), words.cend(),
                                        [&](const Word &word) { return word.text == headings.first(); });
        if (first == words.cend())
            continue;
        QList<double> starts;
        for (const QString &heading : headings)
            for (const Word &word : words)
                if (word.text == heading && qAbs(word.top - first->top) < 1)
                    starts.append(word.left);
        // When a heading is missing from the line, or found more than once, the counts differ and
        // the page is skipped.
        if (starts.size() != headings.size())
            continue;
        const double from = starts[column] - 1;
        // A column spans from 1 point before its heading to 1 point before the next one; the last
        // column is open on the right. With starts 50 and 200, column 0 takes left edges from 49
        // up to 199.
        const double to = column + 1 < starts.size() ? starts[column + 1] - 1 : 1e9;
        for (const Word &word : words)
            if (word.top > first->top + 1 && word.left >= from && word.left < to)
                columnWords << word.text;
    }
    return columnWords.join(u' ');
}

bool havePdfTools()
{
    return !QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()
           && !QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty();
}

QString pdfText(const QString &path, int firstPage, int lastPage)
{
    QStringList arguments{u"-enc"_s, u"UTF-8"_s};
    // A value of 0 or less leaves out the option, so pdftotext starts at the first page or ends at
    // the last.
    if (firstPage > 0)
        arguments << u"-f"_s << QString::number(firstPage);
    if (lastPage > 0)
        arguments << u"-l"_s << QString::number(lastPage);
    // The "-" makes pdftotext write the text to standard output, which run returns.
    arguments << path << u"-"_s;
    return run(u"pdftotext"_s, arguments);
}

int pdfPageCount(const QString &path)
{
    // An empty or unparsable field gives 0 pages.
    return infoLine(path, u"Pages"_s).toInt();
}

QString pdfPageSize(const QString &path)
{
    return infoLine(path, u"Page size"_s);
}

QString withoutWhitespace(const QString &text)
{
    QString kept;
    for (const QChar c : text)
        if (!c.isSpace())
            kept += c;
    return kept;
}
