// SPDX-License-Identifier: GPL-3.0-or-later
// The shown list saved in each format is whole in its place or not there at
// all: whatever fails, a file it was to replace stays as it was, and nothing is
// left beside it. Here the failure is a disk that fills up part-way, a small
// file system of the test's own (support/export/on-small-disk).
#include "export/ListAsCsv.h"
#include "export/ListAsPdf.h"
#include "export/ListAsXlsx.h"
#include "support/export/Files.h"
#include "support/export/ListOfRows.h"
#include "support/export/PackageParts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Writer = tarmelon::ExportResult (*)(const tarmelon::ShownList &, const QString &);

struct Format
{
    const char *suffix;
    Writer write;
    // The room on disk that writing a list takes, from a file of it written
    // where room is plenty.
    qint64 (*roomTaken)(const QString &written);
    // What must agree between two files of one list: all but the moment each
    // was made, which the workbook and the PDF carry.
    QByteArray (*lasting)(const QString &path);
};

qint64 sizeOf(const QString &path)
{
    return QFileInfo(path).size();
}

// The rows wait in a file of their own and are copied into the sheet's part
// as the workbook is packed, both on disk at once; what is packed is smaller.
qint64 twiceTheSheet(const QString &path)
{
    return 2 * packageParts(path).value(u"xl/worksheets/sheet1.xml"_s).size();
}

QByteArray wholeFile(const QString &path)
{
    return contentOf(path);
}

QByteArray workbookButItsDate(const QString &path)
{
    QMap<QString, QByteArray> parts = packageParts(path);
    if (parts.isEmpty())
        return {};
    parts.remove(u"docProps/core.xml"_s);
    QByteArray all;
    for (auto part = parts.cbegin(); part != parts.cend(); ++part)
        all += part.key().toUtf8() + '\n' + part.value() + '\n';
    return all;
}

QByteArray pdfButItsDate(const QString &path)
{
    static const QRegularExpression date(u"/CreationDate \\(D:[^)]*\\)"_s);
    return QString::fromLatin1(contentOf(path)).replace(date, u"/CreationDate"_s).toLatin1();
}

const Format formats[] = {
    {"csv", [](const tarmelon::ShownList &list, const QString &path) { return tarmelon::writeListAsCsv(list, path); },
     sizeOf, wholeFile},
    {"xlsx", [](const tarmelon::ShownList &list, const QString &path) { return tarmelon::writeListAsXlsx(list, path); },
     twiceTheSheet, workbookButItsDate},
    {"pdf",
     [](const tarmelon::ShownList &list, const QString &path) {
         return tarmelon::writeListAsPdf(list, u"Все организации"_s, QDate(2024, 5, 17), path);
     },
     sizeOf, pdfButItsDate},
};

const Format &formatOf(const QByteArray &suffix)
{
    for (const Format &format : formats) {
        if (suffix == format.suffix)
            return format;
    }
    qFatal("no format %s", suffix.constData());
}

qint64 freeBytes(const QString &folder)
{
    struct statvfs disk = {};
    return ::statvfs(QFile::encodeName(folder).constData(), &disk) == 0 ? qint64(disk.f_bavail) * qint64(disk.f_frsize)
                                                                         : -1;
}

// Takes up the disk but for room bytes, in a file of its own.
bool leaveRoom(const QString &path, qint64 room)
{
    const qint64 taken = freeBytes(QFileInfo(path).absolutePath()) - room;
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool done = file >= 0 && (taken <= 0 || ::posix_fallocate(file, 0, taken) == 0);
    if (file >= 0)
        ::close(file);
    return done;
}

const QByteArray oldContent = "the list saved last week";

// What happens as the list is saved. Other failures can join the table: each
// sets the scene before the writing and says how the writing must end.
struct Fault
{
    enum class Kind { DiskFillsUp };
    Kind kind;
    int roomPercent; // room left on the disk, in percent of what the writing takes
};

} // namespace

Q_DECLARE_METATYPE(Fault)

class ListFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeFileOrNone_data();
    void wholeFileOrNone();
};

void ListFilesTest::wholeFileOrNone_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<Fault>("fault");
    // Wherever the disk fills up: early, as the last rows are flushed, while
    // a workbook is packed, at the very end, or not at all.
    for (const Format &format : formats) {
        for (const int room : {10, 49, 75, 99, 150}) {
            QTest::addRow("%s, the disk has %d%% of the room it takes", format.suffix, room)
                << QByteArray(format.suffix) << Fault{Fault::Kind::DiskFillsUp, room};
        }
    }
}

void ListFilesTest::wholeFileOrNone()
{
    QFETCH(QByteArray, format);
    QFETCH(Fault, fault);
    const QString disk = qEnvironmentVariable("TARMELON_SMALL_DISK");
    if (disk.isEmpty()) {
        // Where the suite runs as root the disk is always there: its absence is a fault there.
        if (::geteuid() == 0)
            QFAIL("no small disk: run the test through tests/support/export/on-small-disk, as ctest does");
        QSKIP("this system lets the test mount no small disk of its own");
    }
    const Format &writer = formatOf(format);
    const ListOfRows list = ListOfRows::numbered(600);
    QTemporaryDir roomy;
    const QString referencePath = roomy.filePath(u"list."_s + QString::fromLatin1(format));
    QVERIFY(writer.write(list, referencePath).ok);
    const QByteArray reference = writer.lasting(referencePath);
    QVERIFY(!reference.isEmpty());

    const QString folder = QDir(disk).filePath(u"saved"_s);
    QVERIFY(QDir(disk).mkdir(u"saved"_s));
    const auto cleanUp = qScopeGuard([&] { QDir(folder).removeRecursively(); });
    const QString path = QDir(folder).filePath(u"list."_s + QString::fromLatin1(format));
    writeFile(path, oldContent);
    QVERIFY(leaveRoom(QDir(folder).filePath(u"ballast"_s), writer.roomTaken(referencePath) * fault.roomPercent / 100));
    const bool fits = fault.roomPercent > 100;
    const QStringList before = namesIn(folder);
    const qint64 freeBefore = freeBytes(folder);

    const tarmelon::ExportResult result = writer.write(list, path);
    QVERIFY(!result.cancelled);
    QCOMPARE(result.ok, fits);
    QCOMPARE(namesIn(folder), before);
    if (result.ok) {
        QVERIFY(result.errorText.isEmpty());
        QCOMPARE(writer.lasting(path), reference);
    } else {
        QCOMPARE(result.errorText, u"На диске не хватает места."_s);
        QCOMPARE(contentOf(path), oldContent);
        // Nothing of the work is kept, not even a file without a name.
        QCOMPARE(freeBytes(folder), freeBefore);
    }
}

QTEST_MAIN(ListFilesTest)
#include "tst_listfiles.moc"
