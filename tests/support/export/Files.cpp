// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/export/Files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

QStringList namesIn(const QString &folder)
{
    // System also lists broken links, and Hidden lists dot-files, so a leftover temporary file is
    // visible. Names come back sorted.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList namesUnder(const QString &folder)
{
    QStringList names;
    const QDir top(folder);
    // Without FollowSymlinks, the iterator does not descend into linked folders.
    QDirIterator found(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        names.append(top.relativeFilePath(found.next()));
    // Sorting the relative paths makes the order independent of the order in which the file system
    // returns entries.
    names.sort();
    return names;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // On failure, QVERIFY and QCOMPARE return from this function only; the caller keeps going
    // unless it checks for the failure.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}
