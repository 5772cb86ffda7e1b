// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a writer's test looks at in its folder.

// Every name in the folder, hidden ones included: a temporary file left
// behind is hidden.
QStringList namesIn(const QString &folder);
// The same of the folder and every folder in it, each name relative to it, in
// order; a linked folder is listed as a name and not entered.
QStringList namesUnder(const QString &folder);
// The file's bytes; empty when it cannot be read.
QByteArray contentOf(const QString &path);
// Writes the file whole, or fails the test.
void writeFile(const QString &path, const QByteArray &content);
