// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/WindowTest.h"

#include "core/ProgramFolder.h"
#include "ui/windows/CatalogueAtStart.h"
#include "ui/windows/Forms.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Overwrites diaspor.txt, truncating any earlier list; a file that cannot be opened stops the
// whole run through qFatal.
void writeList(const QString &folder, const QStringList &names)
{
    QFile file(QDir(folder).filePath(u"diaspor.txt"_s));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the nationality list in %s", qPrintable(folder));
    file.write(windows1251Lines(names));
}

void removeList(const QString &folder)
{
    QFile::remove(QDir(folder).filePath(u"diaspor.txt"_s));
}

} // namespace

QByteArray windows1251Lines(const QStringList &names)
{
    // A system without Windows-1251 stops the run rather than writing another encoding.
    QStringEncoder toWindows1251("windows-1251");
    if (!toWindows1251.isValid())
        qFatal("this system cannot write Windows-1251");
    QByteArray bytes;
    // Each name is encoded alone and followed by CR LF, so an empty list gives an empty file.
    for (const QString &name : names)
        bytes += QByteArray(toWindows1251(name)) + "\r\n";
    return bytes;
}

WindowTest::WindowTest()
{
    // Both lists exist, empty, before the program folder is switched, so start-up finds files to
    // read.
    writeWorkingList({});
    writeProgramList({});
    tarmelon::setProgramFolder(m_program.path());
    // Native and INI formats are both redirected, so settings made with either land in the test's
    // folder.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, m_settings.path());
    // What the program remembers across starts goes to a folder of the test's
    // own, never to the person's.
    qputenv("XDG_CONFIG_HOME", QDir(m_program.path()).filePath(QStringLiteral("config")).toLocal8Bit());
}

WindowTest::~WindowTest()
{
    // The windows first, while the folders and the recorder they use exist.
    destroyForms();
    // Reset so that no later code sees a folder that goes away with this fixture.
    tarmelon::setProgramFolder({});
    requestCatalogueAtStart({}); // one a test asked for and never started
    qunsetenv("XDG_CONFIG_HOME");
}

QString WindowTest::cataloguePath() const
{
    return m_working.filePath(u"database.db"_s);
}

void WindowTest::writeCatalogue(const std::vector<OrgRecord> &records, const QByteArray &statements)
{
    CatalogueFile file(cataloguePath());
    file.createOrgTable();
    // One transaction: a commit per record waits for the disk each time.
    file.exec("begin;");
    for (const OrgRecord &record : records)
        file.insert(record);
    file.exec("commit;");
    // Extra statements run after the commit, outside that transaction, so they see every inserted
    // record.
    if (!statements.isEmpty())
        file.exec(statements);
}

std::vector<QStringList> WindowTest::stored(const QByteArray &query) const
{
    // Each call opens its own CatalogueFile on the path and reads through it.
    return CatalogueFile(cataloguePath()).rows(query);
}

void WindowTest::writeWorkingList(const QStringList &names) const
{
    writeList(m_working.path(), names);
}

void WindowTest::writeProgramList(const QStringList &names) const
{
    writeList(m_program.path(), names);
}

void WindowTest::removeWorkingList() const
{
    removeList(m_working.path());
}

void WindowTest::removeProgramList() const
{
    removeList(m_program.path());
}

bool WindowTest::start(const std::function<void(QWidget *)> &afterConstruction)
{
    // Only forwards to createForms; destroyForms in the destructor undoes it.
    return createForms(afterConstruction);
}
