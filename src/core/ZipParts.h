// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tarmelon::workbook {

// The parts (files) of a zip archive held in memory, read through libzip, each
// part's bytes checked against its CRC as they are read.
class ZipParts
{
public:
    enum class Result {
        Read,
        Missing,   // the archive has no part of that name
        Damaged,   // the archive or the part cannot be read, or its CRC differs
        Encrypted, // the part is encrypted
        TooLarge,  // the parts read so far unpack to more than the budget
        Stopped,   // the reader of the bytes said to stop
    };

    // Everything the parts may unpack to together: a small archive may unpack
    // to gigabytes (a zip bomb), which no catalogue does.
    static constexpr std::uint64_t unpackedBudget = std::uint64_t{4} << 30;

    // The archive's bytes stay shared, not copied, while this object lives.
    explicit ZipParts(const QByteArray &archive);
    ~ZipParts();
    ZipParts(const ZipParts &) = delete;
    ZipParts &operator=(const ZipParts &) = delete;

    // Whether the archive's directory could be read.
    bool isOpen() const;
    bool contains(std::string_view name) const;
    // The size the part says it unpacks to, 0 when unknown; a hint only, as
    // a damaged or hostile archive may say anything.
    std::uint64_t unpackedSize(std::string_view name) const;

    // Unpacks the part straight into the room the reader gives, as much as
    // fits each time, and tells the reader how many bytes it put there; the
    // reader returns false to stop. Names compare without letter case, as the
    // parts of an Office document do.
    struct Reader
    {
        std::function<std::span<char>()> room;
        std::function<bool(std::size_t count)> filled;
    };
    Result read(std::string_view name, const Reader &reader);
    // The whole part; for small parts.
    Result read(std::string_view name, std::string &bytes);

private:
    struct Archive;
    QByteArray m_bytes;
    std::unique_ptr<Archive> m_archive;
    std::uint64_t m_unpacked = 0;
};

} // namespace tarmelon::workbook
