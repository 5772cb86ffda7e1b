// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

namespace {

// The texts are the program's own, so that they read Russian whether or not
// Qt's translation is there.
const QString helpText = u"Использование: tarmelon [параметры]\n"
                         "Тармелон — каталог организаций диаспор.\n"
                         "\n"
                         "Параметры:\n"
                         "  --edit         правка каталога: команды «Добавить», «Изменить», «Удалить»,\n"
                         "                 меню «Справочники» и «Записи» с импортом из таблицы;\n"
                         "                 изменения сохраняются сразу\n"
                         "  -h, --help     показать эту справку и выйти\n"
                         "  -v, --version  показать версию и выйти\n"
                         "\n"
                         "Каталог — файл database.db в папке, где запущена программа (после установки —\n"
                         "~/.local/share/tarmelon). Подробнее: man tarmelon.\n"_s;

CommandLine refused(const QString &why)
{
    return {CommandLine::Outcome::Refused, false, u"tarmelon: "_s + why + u" (справка: tarmelon --help)"_s};
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption edit(u"edit"_s);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption version(QStringList{u"v"_s, u"version"_s});
    parser.addOptions({edit, help, version});
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return refused(u"неизвестный параметр «%1»"_s.arg(unknown.first()));
        return refused(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty())
        return refused(u"лишний аргумент «%1»"_s.arg(parser.positionalArguments().first()));
    if (parser.isSet(help))
        return {CommandLine::Outcome::Help, false, helpText};
    if (parser.isSet(version))
        return {CommandLine::Outcome::Version, false, u"Тармелон %1\n"_s.arg(QStringLiteral(TARMELON_VERSION))};
    return {CommandLine::Outcome::Run, parser.isSet(edit), {}};
}
