// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace tarmelon {

// The nationality list file could not be opened; what() reads
// "Cannot open file <the name as given>".
class CannotOpenFile : public std::runtime_error
{
public:
    explicit CannotOpenFile(const QString &fileName);
};

// The lines of a nationality list file's bytes, decoded.
QStringList splitNationalityList(const QByteArray &bytes);

// Reads the nationality list file, named as given (a bare name resolves against
// the working folder). Throws CannotOpenFile when it cannot be opened.
QStringList readNationalityList(const QString &fileName);

} // namespace tarmelon
