// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue file in trouble, met by the program's real windows: read-only,
// not a database at all, damaged, locked by another process, a folder, under
// paths of Cyrillic letters and spaces, and a writer killed in mid-run. Whatever
// happens, the engine's own text is shown in the plain error box, the list holds
// what arrived, and nothing already in the file is lost or rewritten.
//
// ctest runs this test without the capabilities that let root ignore file
// permissions (support/core/without-privileges); initTestCase checks that they bind.
#include "core/ProgramFolder.h"
#include "support/gui/Controls.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/WindowTest.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/windows/Forms.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace {

const QString catalogueName = u"database.db"_s;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<cannot be read>");
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString recordName(int number)
{
    return u"Запись %1"_s.arg(number);
}

// A catalogue of records named "Запись 1" to "Запись <count>", ids 1 to count.
void makeCatalogue(const QString &path, int count)
{
    CatalogueFile file(path);
    file.createOrgTable();
    file.exec("begin;");
    for (int number = 1; number <= count; ++number)
        file.insert({recordName(number), u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира, 1"_s, u"армяне"_s});
    file.exec("commit;");
}

QStringList recordNames(int first, int last)
{
    QStringList names;
    for (int number = first; number <= last; ++number)
        names.append(recordName(number));
    return names;
}

// The program's own change: the delete command on the first row, answered Yes.
// What the recorder keeps afterwards are the boxes that followed the question.
void deleteFirstRow(DialogRecorder &dialogs)
{
    ui(Form1).ListView1->selectRow(0);
    QCOMPARE(Form1->selectedRow(), 0);
    dialogs.clear();
    dialogs.answerNextQuestion(Dialogs::Answer::Yes);
    ui(Form1).ToolButton3->trigger();
    QVERIFY(!dialogs.boxes.isEmpty());
    QCOMPARE(dialogs.boxes.first().kind, Dialogs::Kind::Question);
    dialogs.boxes.removeFirst();
}

// Every box a plain error box with this text of the engine, and at least one.
void expectOnlyPlainErrors(const DialogRecorder &dialogs, const QString &text)
{
    QVERIFY2(!dialogs.boxes.isEmpty(), "no box was shown");
    for (const Dialogs::Box &box : dialogs.boxes) {
        QCOMPARE(kindName(box.kind), kindName(Dialogs::Kind::PlainError));
        QCOMPARE(box.caption, Dialogs::applicationTitle());
        QCOMPARE(box.text, text);
    }
}

// Gives a folder or a file its permissions back when the test ends, however it
// ends, so that the temporary folder can be removed.
class RestorePermissions
{
public:
    explicit RestorePermissions(QString path)
        : m_path(std::move(path))
        , m_permissions(QFile::permissions(m_path))
    {
    }
    ~RestorePermissions() { QFile::setPermissions(m_path, m_permissions); }
    RestorePermissions(const RestorePermissions &) = delete;
    RestorePermissions &operator=(const RestorePermissions &) = delete;

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
};

constexpr QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions readAndEnter = readOnly | QFileDevice::ExeOwner | QFileDevice::ExeUser
                                                  | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// The second process (support/catalogue_writer.cpp).
class CatalogueWriter
{
public:
    CatalogueWriter(const QString &mode, const QString &path)
    {
        m_process.setProgram(QString::fromUtf8(TARMELON_CATALOGUE_WRITER));
        m_process.setArguments({mode, path});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
    }
    ~CatalogueWriter()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    CatalogueWriter(const CatalogueWriter &) = delete;
    CatalogueWriter &operator=(const CatalogueWriter &) = delete;

    // The next line it says, or an empty one when it says nothing in time.
    QByteArray nextLine(int timeoutMs = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_process.canReadLine()) {
            if (timer.elapsed() > timeoutMs || !m_process.waitForReadyRead(timeoutMs))
                return m_process.canReadLine() ? m_process.readLine().trimmed() : QByteArray();
        }
        return m_process.readLine().trimmed();
    }

    void say(const QByteArray &line) { m_process.write(line + '\n'); }

    // SIGKILL, then every complete line it had said before it died.
    QList<QByteArray> killAndCollect()
    {
        m_process.kill();
        m_process.waitForFinished();
        QList<QByteArray> lines;
        while (m_process.canReadLine())
            lines.append(m_process.readLine().trimmed());
        return lines;
    }

    bool finishedWell()
    {
        return m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::NormalExit
               && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
};

} // namespace

class DatabaseFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void aReadOnlyCatalogue_data();
    void aReadOnlyCatalogue();
    void aFileThatIsNoSoundCatalogue_data();
    void aFileThatIsNoSoundCatalogue();
    void aCatalogueLockedByAnotherProcess();
    void aCatalogueThatIsAFolder();
    void foldersWithCyrillicLettersAndSpaces();
    void aWriterKilledInTheMiddleOfItsInserts();
};

void DatabaseFaultsTest::initTestCase()
{
    QTemporaryDir folder;
    const QString probe = folder.filePath(u"probe"_s);
    writeFile(probe, "x");
    QVERIFY(QFile::setPermissions(probe, readOnly));
    QFile file(probe);
    QVERIFY2(!file.open(QIODevice::WriteOnly | QIODevice::Append),
             "file permissions do not bind this process: run it through tests/support/core/without-privileges");
}

void DatabaseFaultsTest::aReadOnlyCatalogue_data()
{
    QTest::addColumn<bool>("folderReadOnly");
    QTest::newRow("the file is read-only") << false;
    // The file may be written, but the journal that every change needs beside
    // it cannot be made.
    QTest::newRow("the folder is read-only") << true;
}

void DatabaseFaultsTest::aReadOnlyCatalogue()
{
    QFETCH(bool, folderReadOnly);
    WindowTest windows;
    const QString folder = QDir(windows.workingFolder()).filePath(u"каталог"_s);
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + u'/' + catalogueName;
    makeCatalogue(path, 3);
    writeFile(folder + u"/diaspor.txt"_s, {});
    const RestorePermissions restoreFolder(folder);
    const RestorePermissions restoreFile(path);
    QVERIFY(QFile::setPermissions(folderReadOnly ? folder : path, folderReadOnly ? readAndEnter : readOnly));
    QVERIFY(QDir::setCurrent(folder));
    const QByteArray before = fileBytes(path);

    DialogRecorder &dialogs = windows.dialogs;
    QVERIFY(windows.start());
    QCOMPARE(dialogs.lines(), QStringList{});
    QCOMPARE(listedNames(Form1), recordNames(1, 3));

    deleteFirstRow(dialogs);
    expectOnlyPlainErrors(dialogs, u"attempt to write a readonly database"_s);
    QCOMPARE(dialogs.boxes.size(), 1); // the select after it lists everything again
    QCOMPARE(listedNames(Form1), recordNames(1, 3));
    QCOMPARE(Form1->Ids, (std::vector<tarmelon::RecordId>{1, 2, 3}));

    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{catalogueName, u"diaspor.txt"_s}));
}

namespace {

enum class Damage { RandomBytes, Text, Truncated, DamagedTail };

} // namespace

void DatabaseFaultsTest::aFileThatIsNoSoundCatalogue_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("engineText");
    QTest::newRow("random bytes") << int(Damage::RandomBytes) << u"file is not a database"_s;
    QTest::newRow("a text file") << int(Damage::Text) << u"file is not a database"_s;
    QTest::newRow("a truncated catalogue") << int(Damage::Truncated) << u"database disk image is malformed"_s;
    QTest::newRow("a catalogue whose last pages are overwritten")
        << int(Damage::DamagedTail) << u"database disk image is malformed"_s;
}

void DatabaseFaultsTest::aFileThatIsNoSoundCatalogue()
{
    QFETCH(int, damage);
    QFETCH(QString, engineText);
    constexpr int recordCount = 2000;
    WindowTest windows;
    const QString path = QDir(windows.workingFolder()).filePath(catalogueName);
    switch (Damage(damage)) {
    case Damage::RandomBytes: {
        QRandomGenerator generator(20261212);
        QByteArray bytes(16384, Qt::Uninitialized);
        generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        writeFile(path, bytes);
        break;
    }
    case Damage::Text:
        writeFile(path, u"Москва\nКазань\nУфа\n"_s.toUtf8().repeated(200));
        break;
    case Damage::Truncated: {
        makeCatalogue(path, recordCount);
        const QByteArray whole = fileBytes(path);
        writeFile(path, whole.first(whole.size() / 2));
        break;
    }
    case Damage::DamagedTail: {
        makeCatalogue(path, recordCount);
        QByteArray whole = fileBytes(path);
        const qsizetype tail = whole.size() / 4;
        whole.replace(whole.size() - tail, tail, QByteArray(tail, '\xA5'));
        writeFile(path, whole);
        break;
    }
    }
    const QByteArray before = fileBytes(path);

    DialogRecorder &dialogs = windows.dialogs;
    QVERIFY(windows.start());
    expectOnlyPlainErrors(dialogs, engineText);

    // What arrived before the damage stays listed, each row with its own id.
    const QStringList names = listedNames(Form1);
    QCOMPARE(qsizetype(Form1->Ids.size()), names.size());
    if (Damage(damage) == Damage::DamagedTail) {
        QVERIFY(names.size() > 0 && names.size() < recordCount);
        QCOMPARE(names, recordNames(1, int(names.size())));
        QCOMPARE(Form1->Ids.back(), tarmelon::RecordId(names.size()));
    } else {
        QCOMPARE(names, QStringList{});
    }

    // Asking again changes nothing either.
    dialogs.clear();
    ui(Form1).ToolButton5->trigger();
    expectOnlyPlainErrors(dialogs, engineText);
    QCOMPARE(listedNames(Form1), names);

    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QDir(windows.workingFolder()).entryList(QDir::Files), (QStringList{catalogueName, u"diaspor.txt"_s}));
}

void DatabaseFaultsTest::aCatalogueLockedByAnotherProcess()
{
    WindowTest windows;
    const QString path = QDir(windows.workingFolder()).filePath(catalogueName);
    makeCatalogue(path, 3);

    DialogRecorder &dialogs = windows.dialogs;
    std::unique_ptr<CatalogueWriter> writer;
    const auto holdLock = [&] {
        writer = std::make_unique<CatalogueWriter>(u"hold-lock"_s, path);
        QCOMPARE(writer->nextLine(), QByteArray("locked"));
    };
    // The other process lets go, and the list is asked for again, with no box.
    const auto releaseLockAndListAll = [&] {
        writer->say("go");
        QCOMPARE(writer->nextLine(), QByteArray("released"));
        QVERIFY(writer->finishedWell());
        dialogs.clear();
        ui(Form1).ToolButton5->trigger();
        QCOMPARE(dialogs.lines(), QStringList{});
    };

    // Locked from before the start: the start-up fails at once, no waiting.
    holdLock();
    if (QTest::currentTestFailed())
        return;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(windows.start());
    QVERIFY2(timer.elapsed() < 2000, "the program waited for the lock");
    expectOnlyPlainErrors(dialogs, u"database is locked"_s);
    QCOMPARE(listedNames(Form1), QStringList{});

    // Once the lock is gone everything works, the other process's record
    // included, which it wrote whole.
    releaseLockAndListAll();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(listedNames(Form1), recordNames(1, 3) << recordName(0));

    // Locked all through a change: the change waits its few seconds for the
    // lock, then fails and leaves nothing half done.
    holdLock();
    if (QTest::currentTestFailed())
        return;
    deleteFirstRow(dialogs);
    QVERIFY(!dialogs.boxes.isEmpty());
    const Dialogs::Box waited = dialogs.boxes.takeFirst();
    QCOMPARE(waited.kind, Dialogs::Kind::PlainError);
    QVERIFY2(waited.text.startsWith(u"Каталог занят другой программой"_s), qPrintable(waited.text));
    expectOnlyPlainErrors(dialogs, u"database is locked"_s);
    QCOMPARE(listedNames(Form1), QStringList{}); // the select after the delete was refused too
    releaseLockAndListAll();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(listedNames(Form1), recordNames(1, 3) << recordName(0) << recordName(0));
    deleteFirstRow(dialogs);
    QCOMPARE(dialogs.lines(), QStringList{});
    QCOMPARE(listedNames(Form1), recordNames(2, 3) << recordName(0) << recordName(0));

    CatalogueFile file(path);
    QCOMPARE(file.rows("pragma integrity_check;"), std::vector<QStringList>{{u"ok"_s}});
}

void DatabaseFaultsTest::aCatalogueThatIsAFolder()
{
    WindowTest windows;
    QVERIFY(QDir(windows.workingFolder()).mkdir(catalogueName));
    DialogRecorder &dialogs = windows.dialogs;
    QVERIFY(windows.start());
    QVERIFY(!dialogs.boxes.isEmpty());
    QCOMPARE(dialogs.boxes.first().kind, Dialogs::Kind::PlainError);
    QCOMPARE(dialogs.boxes.first().text, u"unable to open database file"_s);
    for (const Dialogs::Box &box : dialogs.boxes)
        QCOMPARE(kindName(box.kind), kindName(Dialogs::Kind::PlainError));
    QCOMPARE(listedNames(Form1), QStringList{});
    QVERIFY(QFileInfo(QDir(windows.workingFolder()).filePath(catalogueName)).isDir());
    QCOMPARE(
        QDir(QDir(windows.workingFolder()).filePath(catalogueName)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList{});
    QCOMPARE(QDir(windows.workingFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{catalogueName, u"diaspor.txt"_s}));
}

void DatabaseFaultsTest::foldersWithCyrillicLettersAndSpaces()
{
    WindowTest windows;
    const QString folder = QDir(windows.workingFolder()).filePath(u"Рабочая папка с пробелами"_s);
    const QString programFolder = QDir(windows.workingFolder()).filePath(u"Папка программы с пробелами"_s);
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(QDir().mkdir(programFolder));
    writeFile(programFolder + u"/diaspor.txt"_s, "\xE0\xF0\xEC\xFF\xED\xE5\r\n"); // "армяне"
    writeFile(folder + u"/diaspor.txt"_s, "\xE0\xF0\xEC\xFF\xED\xE5\r\n");
    tarmelon::setProgramFolder(programFolder);
    QVERIFY(QDir::setCurrent(folder));

    // A first start there creates the catalogue there.
    DialogRecorder &dialogs = windows.dialogs;
    QVERIFY(windows.start());
    QCOMPARE(dialogs.lines(), QStringList{});
    QVERIFY(QFile::exists(folder + u'/' + catalogueName));
    // Each window found its nationality list in its folder.
    QCOMPARE(ui(Form3).ComboBox1->count(), 1);
    QCOMPARE(ui(Form3).ComboBox1->itemText(0), u"армяне"_s);
    QCOMPARE(ui(Form4).ComboBox1->count(), 1);
    QCOMPARE(ui(Form4).ComboBox1->itemText(0), u"армяне"_s);
    destroyForms();

    CatalogueFile(folder + u'/' + catalogueName).exec("insert into org(name) values('Союз армян'), ('Центр');");
    QVERIFY(windows.start());
    QCOMPARE(dialogs.lines(), QStringList{});
    QCOMPARE(listedNames(Form1), (QStringList{u"Союз армян"_s, u"Центр"_s}));
    deleteFirstRow(dialogs);
    QCOMPARE(listedNames(Form1), QStringList{u"Центр"_s});
    CatalogueFile file(folder + u'/' + catalogueName);
    QCOMPARE(file.rows("select name from org;"), std::vector<QStringList>{{u"Центр"_s}});
}

void DatabaseFaultsTest::aWriterKilledInTheMiddleOfItsInserts()
{
    WindowTest windows;
    const QString path = QDir(windows.workingFolder()).filePath(catalogueName);
    CatalogueFile(path).createOrgTable();

    // Killed at a different point of its run each time, on top of what the
    // rounds before left.
    std::set<tarmelon::RecordId> returned;
    for (const int insertsBeforeKill : {1, 40, 250}) {
        CatalogueWriter writer(u"insert"_s, path);
        for (int i = 0; i < insertsBeforeKill; ++i) {
            const QByteArray line = writer.nextLine();
            QVERIFY2(!line.isEmpty(), "the writer stopped saying ids");
            returned.insert(line.toLongLong());
        }
        for (const QByteArray &line : writer.killAndCollect())
            returned.insert(line.toLongLong());

        CatalogueFile file(path);
        QCOMPARE(file.rows("pragma integrity_check;"), std::vector<QStringList>{{u"ok"_s}});
        std::set<tarmelon::RecordId> stored;
        for (const QStringList &row : file.rows("select id from org;"))
            stored.insert(row.first().toLongLong());
        for (const tarmelon::RecordId id : returned)
            QVERIFY2(stored.count(id) == 1, qPrintable(u"insert %1 returned but is gone"_s.arg(id)));
    }

    // And the program lists them all.
    DialogRecorder &dialogs = windows.dialogs;
    QVERIFY(windows.start());
    QCOMPARE(dialogs.lines(), QStringList{});
    const std::set<tarmelon::RecordId> listed(Form1->Ids.begin(), Form1->Ids.end());
    QVERIFY(std::includes(listed.begin(), listed.end(), returned.begin(), returned.end()));
}

QTEST_MAIN(DatabaseFaultsTest)
#include "tst_databasefaults.moc"
