// SPDX-License-Identifier: GPL-3.0-or-later
// The shown list saved in each format is whole in its place or not there at
// all: whatever fails or is stopped, a file it was to replace stays as it was,
// and nothing is left beside it. Every format of the save dialog's table is
// held to it, a new one with no line here. One failure is a disk that fills up
// part-way, a small file system of the test's own (support/export/on-small-disk).
#include "export/ListFileFormats.h"
#include "support/export/Files.h"
#include "support/export/ListOfRows.h"
#include "support/export/PackageParts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <csignal>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What the test knows of each format beyond its row in the table.
struct Format
{
    const char *suffix;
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
    {"csv", sizeOf, wholeFile},
    {"xlsx", twiceTheSheet, workbookButItsDate},
    {"pdf", sizeOf, pdfButItsDate},
};

const Format &formatOf(const QByteArray &suffix)
{
    for (const Format &format : formats) {
        if (suffix == format.suffix)
            return format;
    }
    qFatal("no format %s", suffix.constData());
}

tarmelon::ExportResult save(const tarmelon::ShownList &list, const QString &path,
                            const tarmelon::Progress &progress = {})
{
    QString named = path;
    const tarmelon::ListFileFormat &format = tarmelon::formatToSave(named, {});
    return format.write(list, {u"Все организации"_s, QDate(2024, 5, 17)}, named, progress);
}

// Files grow past the limit no further, as on a full disk, and the process
// is told so by the failed write alone rather than killed.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
        : m_previousSignal(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous = {};
    void (*m_previousSignal)(int);
};

// A folder that takes no new file, while the test holds it.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        ::chmod(m_path.constData(), 0555);
    }
    ~ReadOnlyFolder() { ::chmod(m_path.constData(), 0755); }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

private:
    QByteArray m_path;
};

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

// What happens as the list is saved, on the small disk.
struct Fault
{
    enum class Kind { DiskFillsUp };
    Kind kind;
    int roomPercent; // room left on the disk, in percent of what the writing takes
};

// What goes wrong where the list is saved, in a folder of the test's own.
enum class FolderFault { ReadOnlyFolder, ReadOnlyFile, MissingFolder, FolderAtPath, FileSizeLimit };

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(FolderFault)

class ListFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeFileOrNone_data();
    void wholeFileOrNone();
    void failureLeavesTheOldFileWhole_data();
    void failureLeavesTheOldFileWhole();
    void stopLeavesNothingChanged_data();
    void stopLeavesNothingChanged();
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
        const QString refused = qEnvironmentVariable("TARMELON_SMALL_DISK_REFUSED");
        if (!refused.isEmpty())
            QSKIP(qPrintable(u"the system lets the test mount no small disk of its own ("_s + refused + u')'));
        // Run as root through the wrapper, the disk is there: its absence is a fault then.
        if (::geteuid() == 0)
            QFAIL("no small disk: run the test through tests/support/export/on-small-disk, as ctest does");
        QSKIP("this system lets the test mount no small disk of its own");
    }
    const Format &writer = formatOf(format);
    const ListOfRows list = ListOfRows::numbered(600);
    QTemporaryDir roomy;
    const QString referencePath = roomy.filePath(u"list."_s + QString::fromLatin1(format));
    QVERIFY(save(list, referencePath).ok);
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

    const tarmelon::ExportResult result = save(list, path);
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

void ListFilesTest::failureLeavesTheOldFileWhole_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<FolderFault>("fault");
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<QString>("errorText"); // empty: any
    struct Case
    {
        const char *name;
        FolderFault fault;
        bool oldFile;
        QString errorText;
    };
    const Case cases[] = {
        {"read-only folder", FolderFault::ReadOnlyFolder, true, u"Нет права на запись в эту папку."_s},
        {"read-only folder, no old file", FolderFault::ReadOnlyFolder, false, u"Нет права на запись в эту папку."_s},
        {"read-only file", FolderFault::ReadOnlyFile, true, u"Файл защищён от записи."_s},
        {"missing folder", FolderFault::MissingFolder, false, u"Такой папки нет."_s},
        {"folder at the path", FolderFault::FolderAtPath, false, QString()},
        {"disk full midway", FolderFault::FileSizeLimit, true, u"Файл больше, чем позволяет этот диск."_s},
    };
    for (const tarmelon::ListFileFormat &format : tarmelon::listFileFormats()) {
        for (const Case &row : cases) {
            QTest::addRow("%s, %s", qPrintable(format.suffix), row.name)
                << format.suffix.toLatin1() << row.fault << row.oldFile << row.errorText;
        }
    }
}

// ctest runs this test without root's power over permissions.
void ListFilesTest::failureLeavesTheOldFileWhole()
{
    QFETCH(QByteArray, format);
    QFETCH(FolderFault, fault);
    QFETCH(bool, oldFile);
    QFETCH(QString, errorText);
    QTemporaryDir folder;
    const QString name = u"list."_s + QString::fromLatin1(format);
    QString path = folder.filePath(name);
    if (fault == FolderFault::MissingFolder)
        path = folder.filePath(u"missing/"_s + name);
    if (fault == FolderFault::FolderAtPath) {
        QVERIFY(QDir(folder.path()).mkdir(name));
        writeFile(path + u"/inside.txt"_s, "kept");
    }
    if (oldFile)
        writeFile(path, oldContent);
    if (fault == FolderFault::ReadOnlyFile)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QStringList before = namesIn(folder.path());
    const ListOfRows list = ListOfRows::numbered(3000);

    tarmelon::ExportResult result;
    {
        std::optional<ReadOnlyFolder> readOnly;
        std::optional<FileSizeLimit> sizeLimit;
        if (fault == FolderFault::ReadOnlyFolder)
            readOnly.emplace(folder.path());
        if (fault == FolderFault::FileSizeLimit)
            sizeLimit.emplace(64 * 1024);
        result = save(list, path);
    }
    QVERIFY(!result.ok);
    QVERIFY(!result.cancelled);
    QVERIFY(!result.errorText.isEmpty());
    if (!errorText.isEmpty())
        QCOMPARE(result.errorText, errorText);
    QCOMPARE(namesIn(folder.path()), before);
    if (oldFile)
        QCOMPARE(contentOf(path), oldContent);
    if (fault == FolderFault::FolderAtPath)
        QCOMPARE(namesIn(path), QStringList{u"inside.txt"_s});
}

void ListFilesTest::stopLeavesNothingChanged_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("atTheEnd");
    QTest::addColumn<bool>("oldFile");
    for (const tarmelon::ListFileFormat &format : tarmelon::listFileFormats()) {
        for (const bool atTheEnd : {false, true}) {
            for (const bool oldFile : {false, true}) {
                QTest::addRow("%s, %s, %s", qPrintable(format.suffix), atTheEnd ? "at the last ask" : "at the first",
                              oldFile ? "old file" : "no old file")
                    << format.suffix.toLatin1() << atTheEnd << oldFile;
            }
        }
    }
}

// Each writer's own moments are tried in its own test; here, for every
// format, the first chance to stop and the last.
void ListFilesTest::stopLeavesNothingChanged()
{
    QFETCH(QByteArray, format);
    QFETCH(bool, atTheEnd);
    QFETCH(bool, oldFile);
    const ListOfRows list = ListOfRows::numbered(2500);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"list."_s + QString::fromLatin1(format));
    // How often the writer asks, from a run it is let finish.
    int asks = 0;
    QVERIFY(save(list, path, [&](qint64, qint64) { return ++asks > 0; }).ok);
    QVERIFY(asks > 1);
    QVERIFY(QFile::remove(path));
    if (oldFile)
        writeFile(path, oldContent);
    const QStringList before = namesIn(folder.path());

    int asked = 0;
    const int stopAt = atTheEnd ? asks : 1;
    const tarmelon::ExportResult result = save(list, path, [&](qint64, qint64) { return ++asked < stopAt; });
    QCOMPARE(asked, stopAt);
    QVERIFY(result.cancelled);
    QVERIFY(!result.ok);
    QVERIFY(result.errorText.isEmpty());
    QCOMPARE(namesIn(folder.path()), before);
    if (oldFile)
        QCOMPARE(contentOf(path), oldContent);
}

QTEST_MAIN(ListFilesTest)
#include "tst_listfiles.moc"
