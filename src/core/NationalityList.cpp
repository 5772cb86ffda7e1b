#include "core/NationalityList.h"

#include "core/DbText.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// The list is delivered in Windows-1251, but today's editors save it as UTF-8,
// which read as Windows-1251 would show as garbage. A file that starts with the
// byte-order mark, or that is well-formed UTF-8 and not plain ASCII (which reads
// the same either way), is taken as UTF-8. Windows-1251 Cyrillic is practically
// never well-formed UTF-8, so a delivered list keeps its reading.
bool readsAsUtf8(const QByteArray &text)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        return true;
    const bool beyondAscii = std::any_of(text.cbegin(), text.cend(),
                                         [](char byte) { return static_cast<unsigned char>(byte) > 127; });
    return beyondAscii && isWellFormedUtf8(text.constData(), static_cast<std::size_t>(text.size()));
}

QString decode(const QByteArray &text)
{
    // The text is all there is: a decoder that kept state would hold a sequence
    // cut off at the very end back for bytes that never come, and lose it.
    if (readsAsUtf8(text)) {
        // The decoder drops a leading byte-order mark by default.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return utf8.decode(text);
    }
    QStringDecoder windows1251("windows-1251", QStringDecoder::Flag::Stateless);
    if (!windows1251.isValid())
        throw std::runtime_error("This system cannot read Windows-1251 text");
    return windows1251.decode(text);
}

} // namespace

CannotOpenFile::CannotOpenFile(const QString &fileName)
    : std::runtime_error(("Cannot open file " + fileName.toUtf8()).toStdString())
{
}

QStringList splitNationalityList(const QByteArray &bytes)
{
    // Everything from the first NUL byte on is no part of the text.
    const qsizetype nul = bytes.indexOf('\0');
    const QString text = decode(nul < 0 ? bytes : bytes.first(nul));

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
