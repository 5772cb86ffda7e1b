// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarmelon {

// A file written under a temporary name beside the one it is to replace, which
// takes that one's place only once it is whole: a failure or a stop at any
// moment leaves the old file as it was and no temporary file behind. For
// writers that want a file name rather than a device (QSaveFile serves the
// others). A link at the target stays a link, and so does every link of a
// chain: the file at its end is replaced, or made where the chain ends in
// nothing.
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString &target);
    // Removes the temporary file unless it has taken the target's place.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Makes the empty temporary file, so that a folder that takes no file, or
    // a target that may not be written, is known before any work is done. On
    // failure errorText() says why.
    bool create();
    // Valid after create(): the name to write, and its folder.
    const QString &temporaryPath() const { return m_temporary; }
    QString folder() const;

    // Puts the written file in the target's place in one step, on disk first,
    // so that even a power cut leaves the old file or the new one, never a part
    // of it; the folder is synced after, so that the new name lasts as well.
    // The new file keeps the permissions of the one it replaces.
    bool commit();

    const QString &errorText() const { return m_errorText; }

private:
    int m_targetError = 0; // the chain of links at the target has no end
    QString m_target;
    QString m_temporary;
    QString m_errorText;
};

} // namespace tarmelon
