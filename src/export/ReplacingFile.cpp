// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ReplacingFile.h"

#include "export/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// As many links as the system follows in one name before it calls it a loop.
constexpr int MostLinksFollowed = 40;

// The folder of an absolute path as the system finds it, each link and ".."
// taken in the order met; the folder as written where it does not exist. No
// slash ends it, so the root is empty.
QByteArray realFolderOf(const QByteArray &path)
{
    const QByteArray folder = path.left(path.lastIndexOf('/'));
    char *real = ::realpath(folder.isEmpty() ? "/" : folder.constData(), nullptr);
    if (!real)
        return folder;
    QByteArray found(real);
    std::free(real);
    if (found.endsWith('/'))
        found.chop(1);
    return found;
}

// Where writing to an absolute path lands: the end of the chain of links that
// starts there, each relative target taken from its own link's folder, as the
// system follows them; the end need not exist. On a chain without an end,
// sets error and returns an empty name.
QByteArray endOfLinks(QByteArray path, int &error)
{
    std::array<char, PATH_MAX> target;
    for (int followed = 0; followed <= MostLinksFollowed; ++followed) {
        const ssize_t length = ::readlink(path.constData(), target.data(), target.size());
        if (length < 0) // no link, or nothing there at all: the chain ends here
            return realFolderOf(path) + path.mid(path.lastIndexOf('/'));
        if (static_cast<std::size_t>(length) == target.size()) {
            error = ENAMETOOLONG;
            return {};
        }
        const QByteArray next(target.data(), length);
        path = next.startsWith('/') ? next : realFolderOf(path) + '/' + next;
    }
    error = ELOOP;
    return {};
}

QString randomSuffix()
{
    static constexpr char16_t letters[] = u"abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 8; ++i)
        suffix += QChar(letters[QRandomGenerator::global()->bounded(36)]);
    return suffix;
}

// The target's name begins the temporary one, so that a file left by a crash
// says what it was; a short part of it, so that a name already near the
// system's limit still leaves room.
constexpr int NamePartLength = 64;

bool syncFolder(const QByteArray &folder)
{
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // A file system that cannot sync a folder keeps its entries by itself.
    const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;
    const int syncError = errno;
    ::close(descriptor);
    errno = syncError;
    return synced;
}

} // namespace

ReplacingFile::ReplacingFile(const QString &target)
{
    // Made absolute as written: a ".." after a linked folder is the system's
    // to take, not to be cleaned away beforehand.
    const QString absolute = QDir::isAbsolutePath(target) ? target : QDir::currentPath() + u'/' + target;
    m_target = QFile::decodeName(endOfLinks(QFile::encodeName(absolute), m_targetError));
}

ReplacingFile::~ReplacingFile()
{
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
}

QString ReplacingFile::folder() const
{
    return QFileInfo(m_target).absolutePath();
}

bool ReplacingFile::create()
{
    if (m_targetError != 0) {
        m_errorText = fileErrorText(m_targetError);
        return false;
    }
    // The folder would let the file be replaced, but a file made read-only
    // says it is not to be, as every editor that saves in place finds.
    if (::access(QFile::encodeName(m_target).constData(), W_OK) != 0 && errno != ENOENT) {
        m_errorText = errno == EACCES ? u"Файл защищён от записи."_s : fileErrorText(errno);
        return false;
    }
    // Hidden, so that a file manager open on the folder does not show it come and go.
    const QString stem = folder() + u"/."_s + QFileInfo(m_target).fileName().left(NamePartLength) + u'.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = stem + randomSuffix();
        // Made with the usual permissions of a new file, which the creation mask narrows.
        const int descriptor = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                      0666);
        if (descriptor >= 0) {
            ::close(descriptor);
            m_temporary = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    m_errorText = fileErrorText(errno);
    return false;
}

bool ReplacingFile::commit()
{
    const QByteArray temporary = QFile::encodeName(m_temporary);
    const QByteArray target = QFile::encodeName(m_target);
    const int descriptor = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0) {
        m_errorText = fileErrorText(errno);
        if (descriptor >= 0)
            ::close(descriptor);
        return false;
    }
    ::close(descriptor);
    struct stat replaced = {};
    if (::stat(target.constData(), &replaced) == 0 && ::chmod(temporary.constData(), replaced.st_mode & 07777) != 0) {
        m_errorText = fileErrorText(errno);
        return false;
    }
    // rename() replaces an existing target atomically.
    if (std::rename(temporary.constData(), target.constData()) != 0) {
        m_errorText = fileErrorText(errno);
        return false;
    }
    m_temporary.clear();
    // The new name is an entry of the folder, which reaches the disk only when
    // the folder does. Should that fail, the file is in place but may not
    // outlast a power cut, which is said rather than called saved.
    if (!syncFolder(QFile::encodeName(folder()))) {
        m_errorText = fileErrorText(errno);
        return false;
    }
    return true;
}

} // namespace tarmelon
