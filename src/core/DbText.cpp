// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DbText.h"

#include <QStringDecoder>

#include <bit>
#include <cstdint>
#include <cstring>

namespace tarmelon {

namespace {

constexpr std::uint64_t HighBits = 0x8080808080808080u;
// Eight bytes read as four two-byte letters (Cyrillic, Greek, …), the first
// byte of each the lowest: a lead 110xxxxx above C1, then a 10xxxxxx.
constexpr std::uint64_t PairBits = 0xC0E0C0E0C0E0C0E0u;
constexpr std::uint64_t PairForm = 0x80C080C080C080C0u;
constexpr std::uint64_t LeadPayload = 0x001E001E001E001Eu; // zero only in C0 and C1, the overlong leads
constexpr std::uint64_t LaneCarry = 0x7FFF7FFF7FFF7FFFu;
constexpr std::uint64_t LaneTop = 0x8000800080008000u;

bool isFourTwoByteLetters(std::uint64_t eight)
{
    return (eight & PairBits) == PairForm && (((eight & LeadPayload) + LaneCarry) & LaneTop) == LaneTop;
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

bool isWellFormedUtf8(const char *bytes, std::size_t length)
{
    return wellFormedUtf8Length(bytes, length) == length;
}

// Every value of a listed row passes here, most of them Cyrillic: eight bytes
// of ASCII, or of four two-byte letters, go at once, where the library
// decodes each character whole.
std::size_t wellFormedUtf8Length(const char *bytes, std::size_t length)
{
    const auto *text = reinterpret_cast<const unsigned char *>(bytes);
    std::size_t i = 0;
    while (i < length) {
        if (length - i >= sizeof(std::uint64_t)) {
            std::uint64_t eight;
            std::memcpy(&eight, text + i, sizeof eight);
            if constexpr (std::endian::native != std::endian::little)
                eight = __builtin_bswap64(eight);
            if ((eight & HighBits) == 0 || isFourTwoByteLetters(eight)) {
                i += sizeof eight;
                continue;
            }
        }
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        unsigned char low = 0x80; // the second byte's range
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
            return i;
        }
        if (length - i <= extra || text[i + 1] < low || text[i + 1] > high)
            return i;
        for (std::size_t k = 2; k <= extra; ++k) {
            if (!isContinuation(text[i + k]))
                return i;
        }
        i += extra + 1;
    }
    return length;
}

QString textOfUtf8(const char *bytes, std::size_t length)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(QByteArrayView(bytes, static_cast<qsizetype>(length)));
}

QString textFromDb(const char *value)
{
    if (value == nullptr)
        return {};
    const std::string_view shown = shownUtf8({value, std::strlen(value)});
    return textOfUtf8(shown.data(), shown.size());
}

std::string_view shownUtf8(std::string_view stored)
{
    const std::string_view text = stored.substr(0, stored.find('\0'));
    return isWellFormedUtf8(text.data(), text.size()) ? text : std::string_view();
}

} // namespace tarmelon
