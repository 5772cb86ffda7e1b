// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Every part of a zip package, such as a workbook, by its name, read with
// libzip, which checks each part's checksum; empty when the package or any
// part of it cannot be read.
QMap<QString, QByteArray> packageParts(const QString &path);
// Writes a zip package of the parts, replacing any file at path; false when
// it cannot.
bool writePackage(const QString &path, const QMap<QString, QByteArray> &parts);
