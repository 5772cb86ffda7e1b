// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ReplacingFile.h"

#include "export/FileErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

QString resolvedTarget(const QString &target)
{
    const QFileInfo info(target);
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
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

} // namespace

ReplacingFile::ReplacingFile(const QString &target)
    : m_target(resolvedTarget(target))
{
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
        const int descriptor = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
    return true;
}

} // namespace tarmelon
