// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WholeFile.h"

#include <QFile>

namespace tarmelon {

bool WholeFile::read(const QString &path)
{
    m_bytes.clear();
    m_memory.reset();
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    const qint64 size = file.size();
    if (file.isSequential() || size <= 0) {
        // A pipe, or a file of /proc, tells no size: read as it comes.
        m_bytes = file.readAll();
    } else {
        m_memory = allocateLargePages(static_cast<std::size_t>(size));
        qint64 done = 0;
        while (done < size) {
            const qint64 got = file.read(m_memory.get() + done, size - done);
            if (got <= 0)
                break;
            done += got;
        }
        m_bytes = QByteArray::fromRawData(m_memory.get(), done);
        // A file that grew while it was read is read to its new end.
        if (done == size && !file.atEnd())
            m_bytes = m_bytes + file.readAll();
    }
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        m_bytes.clear();
        m_memory.reset();
        return false;
    }
    return true;
}

} // namespace tarmelon
