#include "core/DbText.h"

#include <QStringDecoder>

#include <cstring>

namespace tarmelon {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

bool isWellFormedUtf8(const char *bytes, std::size_t length)
{
    const auto *text = reinterpret_cast<const unsigned char *>(bytes);
    std::size_t i = 0;
    while (i < length) {
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        unsigned char low = 0x80; // allowed range of the second byte
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            if (lead == 0xE0)
                low = 0xA0; // overlong
            else if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0)
                low = 0x90; // overlong
            else if (lead == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return false;
        }
        if (length - i <= extra)
            return false;
        if (text[i + 1] < low || text[i + 1] > high)
            return false;
        for (std::size_t k = 2; k <= extra; ++k) {
            if (!isContinuation(text[i + k]))
                return false;
        }
        i += extra + 1;
    }
    return true;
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
