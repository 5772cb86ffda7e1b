#include "core/NationalityList.h"

namespace tarmelon {

CannotOpenFile::CannotOpenFile(const QString &fileName)
    : std::runtime_error(("Cannot open file " + fileName.toUtf8()).toStdString())
{
}

QStringList splitNationalityList(const QByteArray &)
{
    return {};
}

QStringList readNationalityList(const QString &)
{
    return {};
}

} // namespace tarmelon
