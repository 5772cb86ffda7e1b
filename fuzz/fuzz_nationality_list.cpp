// The nationality list reader on any bytes: it never fails, and its lines, joined
// again with the line ends that the file holds, give back exactly the file's text
// up to its first NUL byte, decoded as a whole. The line ends are found here
// from the bytes, independently of the reader, by the rule of the file format:
// CR LF, a lone CR and a lone LF each end a line, and a line end at the very end
// adds no line.
#include "core/DbText.h"
#include "core/NationalityList.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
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
QList<QByteArray> lineEnds(const QByteArray &text)
{
    QList<QByteArray> ends;
    bool lineOpen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ends.append("\r\n");
            ++i;
            lineOpen = false;
        } else if (text[i] == '\r' || text[i] == '\n') {
            ends.append(QByteArray(1, text[i]));
            lineOpen = false;
        } else {
            lineOpen = true;
        }
    }
    if (lineOpen)
        ends.append(QByteArray());
    return ends;
}

const QByteArray byteOrderMark("\xEF\xBB\xBF");

// Whether the text reads as UTF-8: after a byte-order mark, or when it is
// well-formed UTF-8 beyond ASCII. Windows-1251 otherwise.
bool readsAsUtf8(const QByteArray &text)
{
    const bool beyondAscii =
        std::any_of(text.cbegin(), text.cend(), [](char byte) { return static_cast<unsigned char>(byte) > 127; });
    return text.startsWith(byteOrderMark)
        || (beyondAscii && tarmelon::isWellFormedUtf8(text.constData(), static_cast<std::size_t>(text.size())));
}

// The whole text decoded at once; a broken sequence at its very end still
// counts as a character.
QString decodedWhole(const QByteArray &text, bool utf8)
{
    if (utf8) {
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(text);
    }
    QStringDecoder decoder("windows-1251", QStringDecoder::Flag::Stateless);
    return decoder.decode(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QStringList lines;
    try {
        lines = tarmelon::splitNationalityList(bytes);
    } catch (const std::exception &failure) {
        fail(failure.what(), bytes);
    }
    const qsizetype nul = bytes.indexOf('\0');
    QByteArray text = nul < 0 ? bytes : bytes.first(nul);
    const bool utf8 = readsAsUtf8(text);
    // The mark is no part of the first line: a file of the mark alone is empty.
    if (utf8 && text.startsWith(byteOrderMark))
        text.remove(0, byteOrderMark.size());
    const QList<QByteArray> ends = lineEnds(text);
    if (lines.size() != ends.size())
        fail("the number of lines differs from the number of line ends", bytes);
    QString joined;
    for (qsizetype i = 0; i < lines.size(); ++i)
        joined += lines[i] + QString::fromLatin1(ends[i]);
    if (joined != decodedWhole(text, utf8))
        fail("the lines joined again are not the text", bytes);
    return 0;
}
