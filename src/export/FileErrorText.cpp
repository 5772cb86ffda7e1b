// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/FileErrorText.h"

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarmelon {

QString fileErrorText(int errorNumber)
{
    // Several numbers share one sentence, such as a denied permission and a read-only file system;
    // any number not listed falls to the default, which quotes the system's own text.
    switch (errorNumber) {
    case EACCES:
    case EPERM:
    case EROFS:
        return u"Нет права на запись в эту папку."_s;
    case ENOSPC:
    case EDQUOT:
        return u"На диске не хватает места."_s;
    case EFBIG:
        return u"Файл больше, чем позволяет этот диск."_s;
    case ENOENT:
    case ENOTDIR:
        return u"Такой папки нет."_s;
    case ENAMETOOLONG:
        return u"Слишком длинное имя файла."_s;
    case ELOOP:
        return u"Ссылки на файл ведут по кругу и не приводят к нему."_s;
    default:
        return u"Файл не записан: %1."_s.arg(qt_error_string(errorNumber));
    }
}

} // namespace tarmelon
