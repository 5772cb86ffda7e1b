// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppTitle.h"

namespace tarmelon {

QString applicationTitle(const QString &programFileName)
{
    const QString name = programFileName.section(u'.', 0, 0);
    if (name.isEmpty())
        return name;
    // E.g. "TARMELON.bin" becomes "Tarmelon"; the first character keeps whatever case it had.
    return name.left(1) + name.mid(1).toLower();
}

QString errorReportText(const QString &failureText)
{
    // Characters at or below the full stop, such as space, "!" or ")", get nothing added; "?" lies
    // above it and gets one.
    if (failureText.isEmpty() || failureText.back() <= u'.')
        return failureText;
    return failureText + u'.';
}

} // namespace tarmelon
