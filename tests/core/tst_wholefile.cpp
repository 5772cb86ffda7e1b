// SPDX-License-Identifier: GPL-3.0-or-later
// A file read whole into large pages: every byte as the file holds it, at
// sizes around a page's, and the reasons a file cannot be read.
#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class WholeFileTest : public QObject
{
    Q_OBJECT

private slots:
    void everyByte_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("one byte") << qsizetype(1);
        QTest::newRow("a large page exactly") << qsizetype(tarmelon::LargePageBytes);
        QTest::newRow("a byte past it") << qsizetype(tarmelon::LargePageBytes + 1);
        QTest::newRow("several pages") << qsizetype(5 * tarmelon::LargePageBytes - 7);
    }

    void everyByte()
    {
        QFETCH(qsizetype, size);
        QByteArray written(size, Qt::Uninitialized);
        for (qsizetype at = 0; at < size; ++at)
            written[at] = char(at * 131 % 251); // NUL bytes included
        const QString path = m_folder.filePath(u"таблица.csv"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(written), size);
        file.close();

        tarmelon::WholeFile whole;
        QVERIFY2(whole.read(path), qPrintable(whole.errorString()));
        QCOMPARE(whole.bytes().size(), size);
        QVERIFY(whole.bytes() == written);
        // A copy shares the bytes and sees the same.
        const QByteArray copy = whole.bytes();
        QVERIFY(copy == written);
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such file") << u"нет.csv"_s;
        QTest::newRow("a folder") << u"папка"_s;
    }

    void unreadable()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(m_folder.path()).mkpath(u"папка"_s));
        tarmelon::WholeFile whole;
        QVERIFY(!whole.read(m_folder.filePath(name)));
        QVERIFY(!whole.errorString().isEmpty());
        QVERIFY(whole.bytes().isEmpty());
    }

    // A file that tells no size, as those of /proc, is read as it comes.
    void aDeviceWithoutSize()
    {
        if (!QFile::exists(u"/proc/self/status"_s))
            QSKIP("no /proc");
        tarmelon::WholeFile whole;
        QVERIFY2(whole.read(u"/proc/self/status"_s), qPrintable(whole.errorString()));
        QVERIFY(whole.bytes().startsWith("Name:"));
    }

private:
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(WholeFileTest)
#include "tst_wholefile.moc"
