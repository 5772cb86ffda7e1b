// SPDX-License-Identifier: GPL-3.0-or-later
// A file that replaces another only when whole: what it leaves, the
// permissions it ends with, a link or a chain of links at the target.
#include "export/ReplacingFile.h"
#include "support/export/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Returns the permission and special bits of path, following links, or mode_t(-1) when stat fails;
// no expected mode equals that value.
mode_t modeOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

// What a link holds, as it holds it; empty when path is no link.
QString linkTarget(const QString &path)
{
    // readlink does not add a terminating zero, so the string is built from the returned length; a
    // path that is not a link returns -1 and gives an empty string.
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length > 0 ? QFile::decodeName(QByteArray(target, length)) : QString();
}

// Sets the process creation mask for as long as it lives and restores the previous one when
// destroyed, so later tests get the usual mask even when a failed check returns early.
class CreationMask
{
public:
    explicit CreationMask(mode_t mask)
        : m_previous(::umask(mask))
    {
    }
    ~CreationMask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

} // namespace

class ReplacingFileTest : public QObject
{
    Q_OBJECT

private slots:
    void commitPutsTheFileInPlace_data();
    void commitPutsTheFileInPlace();
    void linksAtTargetStayLinks_data();
    void linksAtTargetStayLinks();
    void droppedLeavesNothing_data();
    void droppedLeavesNothing();
};

void ReplacingFileTest::commitPutsTheFileInPlace_data()
{
    QTest::addColumn<int>("oldMode"); // -1: no old file
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("newMode");
    // A new file gets what any new file would; a replaced one keeps its own.
    QTest::newRow("new file, usual mask") << -1 << 022 << 0644;
    QTest::newRow("new file, private mask") << -1 << 077 << 0600;
    QTest::newRow("replaces a private file") << 0600 << 022 << 0600;
    QTest::newRow("replaces a shared file") << 0664 << 077 << 0664;
}

void ReplacingFileTest::commitPutsTheFileInPlace()
{
    QFETCH(int, oldMode);
    QFETCH(int, mask);
    QFETCH(int, newMode);
    QTemporaryDir folder;
    const QString target = folder.filePath(u"список.xlsx"_s);
    if (oldMode >= 0) {
        writeFile(target, "old");
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(oldMode)), 0);
    }
    // The mask is set before create, so the temporary file is made under it.
    const CreationMask creationMask(static_cast<mode_t>(mask));
    tarmelon::ReplacingFile file(target);
    QVERIFY2(file.create(), qPrintable(file.errorText()));
    // The temporary file is made in the same folder as the target.
    QCOMPARE(QFileInfo(file.temporaryPath()).absolutePath(), QFileInfo(target).absolutePath());
    writeFile(file.temporaryPath(), "new");
    QVERIFY2(file.commit(), qPrintable(file.errorText()));
    // Only the target remains after commit.
    QCOMPARE(namesIn(folder.path()), QStringList{u"список.xlsx"_s});
    QCOMPARE(contentOf(target), QByteArray("new"));
    QCOMPARE(modeOf(target), mode_t(newMode));
}

void ReplacingFileTest::linksAtTargetStayLinks_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("links"); // "name>target", the target as the link holds it
    QTest::addColumn<QString>("oldFile");   // empty: none
    QTest::addColumn<QString>("savedAt");
    QTest::addColumn<QString>("written"); // empty: the save is refused
    QTest::addColumn<QString>("errorText");
    QTest::newRow("one link") << QStringList{u"real"_s} << QStringList{u"link.xlsx>real/list.xlsx"_s}
                              << u"real/list.xlsx"_s << u"link.xlsx"_s << u"real/list.xlsx"_s << QString();
    // l1.csv points to l2.csv, read from a/; l2.csv points to ../b/end.csv, also read from a/; so
    // the data lands in b/end.csv.
    QTest::newRow("a chain across folders, each target relative to its link")
        << QStringList{u"a"_s, u"b"_s} << QStringList{u"a/l1.csv>l2.csv"_s, u"a/l2.csv>../b/end.csv"_s}
        << u"b/end.csv"_s << u"a/l1.csv"_s << u"b/end.csv"_s << QString();
    // ".." goes up from where the linked folder really is, as the system takes it.
    QTest::newRow("a relative target read through a linked folder")
        << QStringList{u"x/y"_s} << QStringList{u"shortcut>x/y"_s, u"x/y/l.csv>../end.csv"_s} << u"x/end.csv"_s
        << u"shortcut/l.csv"_s << u"x/end.csv"_s << QString();
    // The file is created where the chain points, a/missing.csv, and both links stay.
    QTest::newRow("a chain that ends in nothing makes its end")
        << QStringList{u"a"_s} << QStringList{u"l1.csv>a/l2.csv"_s, u"a/l2.csv>missing.csv"_s} << QString()
        << u"l1.csv"_s << u"a/missing.csv"_s << QString();
    // The save is refused with this message, and nothing is added.
    QTest::newRow("a loop") << QStringList() << QStringList{u"l1.csv>l2.csv"_s, u"l2.csv>l1.csv"_s} << QString()
                            << u"l1.csv"_s << QString() << u"Ссылки на файл ведут по кругу и не приводят к нему."_s;
}

void ReplacingFileTest::linksAtTargetStayLinks()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, links);
    QFETCH(QString, oldFile);
    QFETCH(QString, savedAt);
    QFETCH(QString, written);
    QFETCH(QString, errorText);
    QTemporaryDir top;
    const QDir folder(top.path());
    for (const QString &name : folders)
        QVERIFY(folder.mkpath(name));
    for (const QString &link : links) {
        const QStringList ends = link.split(u'>');
        // symlink stores ends[1] exactly as written, so a relative target is read from the link's
        // own folder.
        QCOMPARE(
            ::symlink(QFile::encodeName(ends[1]).constData(), QFile::encodeName(folder.filePath(ends[0])).constData()),
            0);
    }
    if (!oldFile.isEmpty())
        writeFile(folder.filePath(oldFile), "old");
    // Expected afterwards: every name there now, plus the written file when it is new.
    QStringList expected = namesUnder(top.path());
    if (!written.isEmpty() && !expected.contains(written)) {
        expected.append(written);
        expected.sort();
    }
    {
        // Scoped so the file is destroyed before the folder is checked.
        tarmelon::ReplacingFile file(folder.filePath(savedAt));
        if (written.isEmpty()) {
            QVERIFY(!file.create());
            QCOMPARE(file.errorText(), errorText);
        } else {
            QVERIFY2(file.create(), qPrintable(file.errorText()));
            writeFile(file.temporaryPath(), "new");
            QVERIFY2(file.commit(), qPrintable(file.errorText()));
        }
    }
    QCOMPARE(namesUnder(top.path()), expected);
    for (const QString &link : links) {
        const QStringList ends = link.split(u'>');
        // Each link is still a link holding its original target text, so the save went through the
        // links rather than replacing them.
        QCOMPARE(linkTarget(folder.filePath(ends[0])), ends[1]);
    }
    if (!written.isEmpty())
        QCOMPARE(contentOf(folder.filePath(written)), QByteArray("new"));
}

void ReplacingFileTest::droppedLeavesNothing_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("no old file") << false;
    QTest::newRow("old file") << true;
}

void ReplacingFileTest::droppedLeavesNothing()
{
    QFETCH(bool, oldFile);
    QTemporaryDir folder;
    const QString target = folder.filePath(u"list.xlsx"_s);
    if (oldFile)
        writeFile(target, "old");
    const QStringList before = namesIn(folder.path());
    {
        // Destroyed without commit: its temporary file must go, and an old target must keep its
        // content.
        tarmelon::ReplacingFile file(target);
        QVERIFY(file.create());
        writeFile(file.temporaryPath(), "half of it");
        // A file manager open on the folder is not to show it.
        QVERIFY(QFileInfo(file.temporaryPath()).fileName().startsWith(u'.'));
    }
    // The folder lists the same names as before the file was created.
    QCOMPARE(namesIn(folder.path()), before);
    if (oldFile)
        QCOMPARE(contentOf(target), QByteArray("old"));
}

QTEST_GUILESS_MAIN(ReplacingFileTest)
#include "tst_replacingfile.moc"
