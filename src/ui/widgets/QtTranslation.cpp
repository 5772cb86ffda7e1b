// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/QtTranslation.h"

#include <QCoreApplication>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool installQtTranslation(const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // By file name, not by locale: nothing is taken from the environment.
    if (!translator->load(u"qtbase_ru"_s, folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
