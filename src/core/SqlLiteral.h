// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tarmelon {

// The only way a text value enters a statement: a complete SQL string literal in
// UTF-8, quotes included, with every single quote inside it doubled. Whatever the
// value holds, it stays one literal and reaches the database whole.
QByteArray sqlLiteral(const QString &value);

} // namespace tarmelon
