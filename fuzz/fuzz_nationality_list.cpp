// SPDX-License-Identifier: GPL-3.0-or-later
// The nationality list reader on any bytes: it never fails, and its lines, joined
// again with the line ends of the text, give back exactly that text: the file up
// to its first NUL byte, decoded as every text file is. Which encoding the
// decoding picks is no question for this target (the nationality list test's
// table pins it); the line ends are found here in the decoded text,
// independently of the reader, by the rule of the file format: CR LF, a lone CR
// and a lone LF each end a line, and a line end at the very end adds no line.
#include "core/NationalityList.h"
#include "core/TextFileEncoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const char *what, const QByteArray &bytes)
{
    std::fprintf(stderr, "%s\ninput: %s\n", what, bytes.toHex(' ').constData());
    std::abort();
}

// The line end after each line of the text, in order ("" for a last line
// without one).
QStringList lineEnds(const QString &text)
{
    QStringList ends;
    bool lineOpen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ends.append(u"\r\n"_s);
            ++i;
            lineOpen = false;
        } else if (text[i] == u'\r' || text[i] == u'\n') {
            ends.append(QString(text[i]));
            lineOpen = false;
        } else {
            lineOpen = true;
        }
    }
    if (lineOpen)
        ends.append(QString());
    return ends;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype nul = bytes.indexOf('\0');
    QStringList lines;
    QString text;
    try {
        lines = tarmelon::splitNationalityList(bytes);
        text = tarmelon::decodeTextFile(nul < 0 ? bytes : bytes.first(nul));
    } catch (const std::exception &failure) {
        fail(failure.what(), bytes);
    }
    const QStringList ends = lineEnds(text);
    if (lines.size() != ends.size())
        fail("the number of lines differs from the number of line ends", bytes);
    QString joined;
    for (qsizetype i = 0; i < lines.size(); ++i)
        joined += lines[i] + ends[i];
    if (joined != text)
        fail("the lines joined again are not the text", bytes);
    return 0;
}
