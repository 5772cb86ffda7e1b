// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DbText.h"

#include <QStringDecoder>

#include <cstring>

namespace tarmelon {

bool isWellFormedUtf8(const char *bytes, std::size_t length)
{
    return QByteArrayView(bytes, static_cast<qsizetype>(length)).isValidUtf8();
}

QString textOfUtf8(const char *bytes, std::size_t length)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(QByteArrayView(bytes, static_cast<qsizetype>(length)));
}

QString textFromDb(const char *value)
{
    if (value == nullptr)
        return {};
    const std::size_t length = std::strlen(value);
    if (!isWellFormedUtf8(value, length))
        return {};
    return textOfUtf8(value, length);
}

} // namespace tarmelon
