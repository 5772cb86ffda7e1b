// SPDX-License-Identifier: GPL-3.0-or-later
// The nationality list file: the line rule, the two readings of its bytes, and
// the failure when it cannot be opened.
#include "core/NationalityList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class NationalityListTest : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void readsTheWholeFile();
    void aFileThatCannotBeOpened_data();
    void aFileThatCannotBeOpened();
};

void NationalityListTest::lines_data()
{
    // Each row gives the file's bytes and the items that must come out of them.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("items");

    const QByteArray nul(1, '\0');
    const QString longLine(10000, u'ж');

    // CR LF, LF and a lone CR each end one line.
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc") << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("LF") << QByteArray("a\nb\nc") << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("CR") << QByteArray("a\rb\rc") << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << QStringList{u"a"_s, u""_s, u"b"_s};
    QTest::newRow("CR CR LF is two line ends") << QByteArray("a\r\r\nb") << QStringList{u"a"_s, u""_s, u"b"_s};
    QTest::newRow("line end at the start") << QByteArray("\r\na") << QStringList{u""_s, u"a"_s};
    QTest::newRow("blank lines in the middle") << QByteArray("a\n\n\r\nb") << QStringList{u"a"_s, u""_s, u""_s, u"b"_s};
    QTest::newRow("no final line end") << QByteArray("a\nb") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("final line end") << QByteArray("a\nb\r\n") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("final lone CR") << QByteArray("a\r") << QStringList{u"a"_s};
    QTest::newRow("a line end alone") << QByteArray("\n") << QStringList{u""_s};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // A NUL ends the list. Nothing before it here, so the list is empty.
    QTest::newRow("NUL at the start") << nul + "a\nb" << QStringList{};
    QTest::newRow("NUL in the middle") << "a\nb" + nul + "c\nd" << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("NUL after a line end") << "a\n" + nul + "b" << QStringList{u"a"_s};
    QTest::newRow("spaces and tabs kept") << QByteArray(" a \n\tb\t") << QStringList{u" a "_s, u"\tb\t"_s};
    QTest::newRow("duplicates and order kept") << QByteArray("b\na\nb") << QStringList{u"b"_s, u"a"_s, u"b"_s};
    // 10 000 bytes of 0xE6 are not UTF-8, so the file is read as Windows-1251, and each byte gives
    // one character of longLine.
    QTest::newRow("a line of 10 000 characters")
        << QByteArray("x\n") + QByteArray(10000, '\xE6') + "\ny" << QStringList{u"x"_s, longLine, u"y"_s};

    // "Армяне", "ёлка"
    QTest::newRow("Windows-1251 Cyrillic")
        << QByteArray("\xC0\xF0\xEC\xFF\xED\xE5\r\n\xB8\xEB\xEA\xE0") << QStringList{u"Армяне"_s, u"ёлка"_s};
    // Valid UTF-8 with no mark is still read as UTF-8.
    QTest::newRow("UTF-8 without the mark") << u"Армяне\r\nёлка"_s.toUtf8() << QStringList{u"Армяне"_s, u"ёлка"_s};
    QTest::newRow("UTF-8 with the mark") << "\xEF\xBB\xBF" + u"Армяне\nёлка"_s.toUtf8()
                                         << QStringList{u"Армяне"_s, u"ёлка"_s};
    // The mark is dropped, not kept as a character of the first line.
    QTest::newRow("the mark before ASCII") << QByteArray("\xEF\xBB\xBFtatars") << QStringList{u"tatars"_s};
    // One byte that UTF-8 cannot hold makes the whole file Windows-1251.
    QTest::newRow("UTF-8 with a stray byte is Windows-1251")
        << u"Я\n"_s.toUtf8() + "\xC0" << QStringList{u"РЇ"_s, u"А"_s};
    // A decoder that keeps state would hold a sequence cut off at the very end
    // back, waiting for bytes that never come, and lose the last line.
    QTest::newRow("the mark, then a sequence cut off at the end") << QByteArray("\xEF\xBB\xBF"
                                                                                "a\n\xF0")
                                                                  << QStringList{u"a"_s, u"\uFFFD"_s};
    // Reading stops at the NUL before the 0xFF is looked at, so the text stays UTF-8.
    QTest::newRow("what follows a NUL does not decide the reading")
        << u"Армяне"_s.toUtf8() + nul + "\xFF" << QStringList{u"Армяне"_s};
}

void NationalityListTest::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, items);
    // The split works on bytes held in memory, so the file rule is checked apart from opening a
    // file.
    QCOMPARE(tarmelon::splitNationalityList(bytes), items);
}

void NationalityListTest::readsTheWholeFile()
{
    QTemporaryDir folder;
    // Windows-1251 bytes with a blank line and a trailing space: the blank item and the space must
    // both survive the read.
    QFile file(folder.filePath(u"diaspor.txt"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xC0\xF0\xEC\xFF\xED\xE5\r\n\r\n\xD2\xE0\xF2\xE0\xF0\xFB \r\n");
    file.close();
    QCOMPARE(tarmelon::readNationalityList(file.fileName()), (QStringList{u"Армяне"_s, u""_s, u"Татары "_s}));
}

void NationalityListTest::aFileThatCannotBeOpened_data()
{
    // Opening fails in two ways: there is no file, or a folder has its name.
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::newRow("missing") << false;
    QTest::newRow("a folder of that name") << true;
}

void NationalityListTest::aFileThatCannotBeOpened()
{
    QFETCH(bool, folderInItsPlace);
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    // The relative name is resolved in the temporary folder.
    QDir::setCurrent(folder.path());
    if (folderInItsPlace)
        QVERIFY(QDir().mkdir(u"diaspor.txt"_s));
    QString failure;
    try {
        tarmelon::readNationalityList(u"diaspor.txt"_s);
    } catch (const tarmelon::CannotOpenFile &error) {
        failure = QString::fromUtf8(error.what());
    }
    // The old folder is restored before QCOMPARE, because a failed compare returns at once. If
    // nothing throws, failure stays empty and the compare fails.
    QDir::setCurrent(previous);
    QCOMPARE(failure, u"Cannot open file diaspor.txt"_s);
}

QTEST_GUILESS_MAIN(NationalityListTest)
#include "tst_nationalitylist.moc"
