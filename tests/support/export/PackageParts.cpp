// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/export/PackageParts.h"

#include <QFile>

#include <zip.h>

QMap<QString, QByteArray> packageParts(const QString &path)
{
    int error = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency at open, so a damaged directory
    // yields an empty map here.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return {};
    QMap<QString, QByteArray> parts;
    bool whole = true;
    // The loop ends at the first part that cannot be inspected, opened or read in full, and whole
    // then stays false.
    for (zip_int64_t index = 0; whole && index < zip_get_num_entries(archive, 0); ++index) {
        zip_stat_t status;
        zip_file_t *part = nullptr;
        whole = zip_stat_index(archive, zip_uint64_t(index), 0, &status) == 0
                && (part = zip_fopen_index(archive, zip_uint64_t(index), 0)) != nullptr;
        if (!whole)
            break;
        QByteArray content(qsizetype(status.size), '\0');
        // A short read, or -1 from a checksum mismatch, marks the package as unreadable.
        whole = zip_fread(part, content.data(), status.size) == zip_int64_t(status.size);
        zip_fclose(part);
        // Parts read so far are kept, but a false whole returns an empty map instead.
        parts.insert(QString::fromUtf8(status.name), content);
    }
    // The archive was opened read-only, so discarding it just releases it.
    zip_discard(archive);
    return whole ? parts : QMap<QString, QByteArray>();
}

bool writePackage(const QString &path, const QMap<QString, QByteArray> &parts)
{
    int error = 0;
    // ZIP_TRUNCATE drops whatever the file held before.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    bool added = true;
    for (auto part = parts.cbegin(); added && part != parts.cend(); ++part) {
        // libzip reads the buffer as the archive is closed.
        zip_source_t *source = zip_source_buffer(archive, part.value().constData(), zip_uint64_t(part.value().size()),
                                                 0);
        added = source && zip_file_add(archive, part.key().toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
        // Once zip_file_add accepts a source, the archive owns it; a source it refused has to be
        // freed here.
        if (!added && source)
            zip_source_free(source);
    }
    if (!added) {
        // Nothing is written to path when the archive is discarded.
        zip_discard(archive);
        return false;
    }
    // The parts are read and the file is written here, so the map's bytes must stay alive until
    // this call.
    return zip_close(archive) == 0;
}
