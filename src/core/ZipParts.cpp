// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ZipParts.h"

#include <zip.h>

#include <array>

namespace tarmelon::workbook {

// Owns the libzip handle; zip_discard closes the archive without writing anything back, which fits
// an archive opened read-only over memory.
struct ZipParts::Archive
{
    zip_t *zip = nullptr;
    ~Archive()
    {
        if (zip)
            zip_discard(zip);
    }
};

namespace {

// Closes a part on every way out of a read.
struct OpenPart
{
    zip_file_t *file = nullptr;
    ~OpenPart()
    {
        if (file)
            zip_fclose(file);
    }
};

// The three codes that mean a password is missing, wrong, or for an encryption libzip cannot undo
// read as Encrypted; every other code, a CRC mismatch among them, reads as Damaged.
ZipParts::Result resultOfError(int code)
{
    switch (code) {
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP:
        return ZipParts::Result::Encrypted;
    default:
        return ZipParts::Result::Damaged;
    }
}

} // namespace

ZipParts::ZipParts(const QByteArray &archive)
    : m_bytes(archive)
    , m_archive(std::make_unique<Archive>())
{
    zip_error_t error;
    zip_error_init(&error);
    // The buffer is the array's own: libzip only reads it, and frees nothing.
    zip_source_t *source = zip_source_buffer_create(m_bytes.constData(), static_cast<zip_uint64_t>(m_bytes.size()), 0,
                                                    &error);
    if (source) {
        // The consistency check compares each part's local header with the
        // directory, which a cut or patched archive fails.
        m_archive->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        // If the open fails, the source still belongs to this code and is freed here; once the
        // open succeeds, the archive owns it and frees it with zip_discard.
        if (!m_archive->zip)
            zip_source_free(source);
    }
    zip_error_fini(&error);
}

ZipParts::~ZipParts() = default;

bool ZipParts::isOpen() const
{
    return m_archive->zip != nullptr;
}

bool ZipParts::contains(std::string_view name) const
{
    // ZIP_FL_NOCASE matches names without letter case, as read() does, so contains() and read()
    // agree on which parts exist.
    return isOpen() && zip_name_locate(m_archive->zip, std::string(name).c_str(), ZIP_FL_NOCASE) >= 0;
}

std::uint64_t ZipParts::unpackedSize(std::string_view name) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Returns 0 for a closed archive, a missing part, or a directory entry that states no size, so
    // 0 never proves a part is empty.
    if (!isOpen() || zip_stat(m_archive->zip, std::string(name).c_str(), ZIP_FL_NOCASE, &stat) != 0
        || !(stat.valid & ZIP_STAT_SIZE))
        return 0;
    return stat.size;
}

ZipParts::Result ZipParts::read(std::string_view name, const Reader &reader)
{
    if (!isOpen())
        return Result::Damaged;
    const zip_int64_t index = zip_name_locate(m_archive->zip, std::string(name).c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        return Result::Missing;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Encryption is checked first, so an encrypted part reports Encrypted without an attempt to
    // open it; if stat fails, the open below decides.
    if (zip_stat_index(m_archive->zip, static_cast<zip_uint64_t>(index), 0, &stat) == 0
        && (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return Result::Encrypted;
    // OpenPart closes the part on every return from the loop below.
    OpenPart part{zip_fopen_index(m_archive->zip, static_cast<zip_uint64_t>(index), 0)};
    if (!part.file)
        return resultOfError(zip_error_code_zip(zip_get_error(m_archive->zip)));
    for (;;) {
        const std::span<char> room = reader.room();
        // Each pass fills as much of the reader's room as libzip gives: 0 means the part is done,
        // a negative count means the read failed.
        const zip_int64_t count = zip_fread(part.file, room.data(), room.size());
        if (count < 0)
            return resultOfError(zip_error_code_zip(zip_file_get_error(part.file)));
        if (count == 0)
            return Result::Read;
        // m_unpacked adds up over every read of this object, so the budget bounds all parts
        // together: a first part of 3 GiB and a second of 2 GiB stop with TooLarge partway through
        // the second, and the bytes past the budget never reach the reader.
        m_unpacked += static_cast<std::uint64_t>(count);
        if (m_unpacked > unpackedBudget)
            return Result::TooLarge;
        if (!reader.filled(static_cast<std::size_t>(count)))
            return Result::Stopped;
    }
}

ZipParts::Result ZipParts::read(std::string_view name, std::string &bytes)
{
    bytes.clear();
    // One 64 KiB buffer is reused for every piece, and each piece is copied onto the end of bytes
    // as it arrives.
    std::array<char, 64 * 1024> piece{};
    return read(name, {[&piece] { return std::span<char>(piece); },
                       [&](std::size_t count) {
                           bytes.append(piece.data(), count);
                           return true;
                       }});
}

} // namespace tarmelon::workbook
