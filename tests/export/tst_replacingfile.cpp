// SPDX-License-Identifier: GPL-3.0-or-later
// A file that replaces another only when whole: what it leaves, the
// permissions it ends with, a link at the target.
#include "export/ReplacingFile.h"
#include "support/export/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(-1);
}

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
    void linkAtTargetStaysALink();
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
    const CreationMask creationMask(static_cast<mode_t>(mask));
    tarmelon::ReplacingFile file(target);
    QVERIFY2(file.create(), qPrintable(file.errorText()));
    QCOMPARE(QFileInfo(file.temporaryPath()).absolutePath(), QFileInfo(target).absolutePath());
    writeFile(file.temporaryPath(), "new");
    QVERIFY2(file.commit(), qPrintable(file.errorText()));
    QCOMPARE(namesIn(folder.path()), QStringList{u"список.xlsx"_s});
    QCOMPARE(contentOf(target), QByteArray("new"));
    QCOMPARE(modeOf(target), mode_t(newMode));
}

void ReplacingFileTest::linkAtTargetStaysALink()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(u"real"_s));
    const QString real = folder.filePath(u"real/list.xlsx"_s);
    const QString link = folder.filePath(u"link.xlsx"_s);
    writeFile(real, "old");
    QVERIFY(QFile::link(real, link));
    {
        tarmelon::ReplacingFile file(link);
        QVERIFY(file.create());
        writeFile(file.temporaryPath(), "new");
        QVERIFY(file.commit());
    }
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contentOf(real), QByteArray("new"));
    QCOMPARE(namesIn(folder.filePath(u"real"_s)), QStringList{u"list.xlsx"_s});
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
        tarmelon::ReplacingFile file(target);
        QVERIFY(file.create());
        writeFile(file.temporaryPath(), "half of it");
        // A file manager open on the folder is not to show it.
        QVERIFY(QFileInfo(file.temporaryPath()).fileName().startsWith(u'.'));
    }
    QCOMPARE(namesIn(folder.path()), before);
    if (oldFile)
        QCOMPARE(contentOf(target), QByteArray("old"));
}

QTEST_GUILESS_MAIN(ReplacingFileTest)
#include "tst_replacingfile.moc"
