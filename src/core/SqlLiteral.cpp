// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SqlLiteral.h"

namespace tarmelon {

QByteArray sqlLiteral(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    QByteArray literal;
    // Room for the bytes and both quotes; each doubled quote may grow it further.
    literal.reserve(utf8.size() + 2);
    literal.append('\'');
    // UTF-8 continuation bytes never equal the quote byte, so only real quotes are doubled: it's
    // becomes 'it''s'.
    for (const char byte : utf8) {
        if (byte == '\'')
            literal.append('\'');
        literal.append(byte);
    }
    literal.append('\'');
    return literal;
}

} // namespace tarmelon
