// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TextFileEncoding.h"

#include "core/DbText.h"

#include <QStringDecoder>

#include <algorithm>
#include <stdexcept>

namespace tarmelon {

bool readsAsUtf8(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    const bool beyondAscii = std::any_of(bytes.cbegin(), bytes.cend(),
                                         [](char byte) { return static_cast<unsigned char>(byte) > 127; });
    return beyondAscii && isWellFormedUtf8(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString decodeTextFile(const QByteArray &bytes)
{
    // The text is all there is: a decoder that kept state would hold a sequence
    // cut off at the very end back for bytes that never come, and lose it.
    if (readsAsUtf8(bytes)) {
        // The decoder drops a leading byte-order mark by default.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return utf8.decode(bytes);
    }
    QStringDecoder windows1251("windows-1251", QStringDecoder::Flag::Stateless);
    if (!windows1251.isValid())
        throw std::runtime_error("This system cannot read Windows-1251 text");
    return windows1251.decode(bytes);
}

} // namespace tarmelon
