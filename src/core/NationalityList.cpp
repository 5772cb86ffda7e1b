// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NationalityList.h"

#include "core/TextFileEncoding.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace tarmelon {

CannotOpenFile::CannotOpenFile(const QString &fileName)
    : std::runtime_error(("Cannot open file " + fileName.toUtf8()).toStdString())
{
}

QStringList splitNationalityList(const QByteArray &bytes)
{
    // Everything from the first NUL byte on is no part of the text.
    const qsizetype nul = bytes.indexOf('\0');
    const QString text = decodeTextFile(nul < 0 ? bytes : bytes.first(nul));

    // CR LF, a lone CR and a lone LF each end a line. The line ends stay the
    // same characters after decoding, so the text is split rather than the bytes.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // A last line without a line end counts; a final line end adds no empty line.
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

QStringList readNationalityList(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw CannotOpenFile(fileName);
    // Read whole and closed at once.
    const QByteArray bytes = file.readAll();
    file.close();
    return splitNationalityList(bytes);
}

} // namespace tarmelon
