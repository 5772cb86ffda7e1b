// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LargePageMemory.h"

#include <QByteArray>
#include <QString>

namespace tarmelon {

// A file's bytes read whole, for work that goes over them more than once (an
// import checks a file, then stores it). They sit in large pages: reading
// tens of megabytes into plain memory costs more in page faults than the
// reading itself.
class WholeFile
{
public:
    // False when the file cannot be opened or read; errorString() says why.
    bool read(const QString &path);
    // The bytes, which stay valid as long as this object and until the next
    // read(): a copy of the array shares them rather than copying them.
    const QByteArray &bytes() const { return m_bytes; }
    QString errorString() const { return m_error; }

private:
    LargePageMemory m_memory;
    QByteArray m_bytes;
    QString m_error;
};

} // namespace tarmelon
