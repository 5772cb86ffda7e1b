// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QCommandLineParser>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The texts are the program's own, so that they read Russian whether or not
// Qt's translation is there.
const QString helpText = u"Использование: tarmelon [параметры] [ФАЙЛ]\n"
                         "Тармелон — каталог организаций диаспор.\n"
                         "\n"
                         "ФАЙЛ — файл каталога, который открыть; без него открывается каталог,\n"
                         "открытый в прошлый раз, а если его не было — database.db в папке,\n"
                         "где запущена программа.\n"
                         "\n"
                         "Параметры:\n"
                         "  --edit         правка каталога: команды «Добавить», «Изменить», «Удалить»,\n"
                         "                 меню «Справочники» и «Записи» с импортом из таблицы;\n"
                         "                 изменения сохраняются сразу\n"
                         "  -h, --help     показать эту справку и выйти\n"
                         "  -v, --version  показать версию и выйти\n"
                         "\n"
                         "После установки программа запускается в папке ~/.local/share/tarmelon.\n"
                         "Подробнее: man tarmelon.\n"_s;

CommandLine refused(const QString &why)
{
    return {CommandLine::Outcome::Refused, false, u"tarmelon: "_s + why + u" (справка: tarmelon --help)"_s, {}};
}

// The options the application object takes out of the command line (Qt's
// documented ones, and those of its X11 platform), each with one dash or two,
// and whether the next argument is its value. -style, -stylesheet and
// -qmljsdebugger also take theirs after "=".
struct QtOption
{
    QLatin1StringView name;
    bool takesNextArgument;
};
constexpr QtOption qtOptions[] = {
    {"platform"_L1, true},
    {"platformpluginpath"_L1, true},
    {"platformtheme"_L1, true},
    {"plugin"_L1, true},
    {"qwindowgeometry"_L1, true},
    {"qwindowicon"_L1, true},
    {"qwindowtitle"_L1, true},
    {"session"_L1, true},
    {"style"_L1, true},
    {"stylesheet"_L1, true},
    {"qmljsdebugger"_L1, true},
    {"display"_L1, true},
    {"geometry"_L1, true},
    {"title"_L1, true},
    {"icon"_L1, true},
    {"name"_L1, true},
    {"visual"_L1, true},
    {"reverse"_L1, false},
    {"testability"_L1, false},
    {"widgetcount"_L1, false},
    {"nograb"_L1, false},
    {"dograb"_L1, false},
};
constexpr QLatin1StringView qtOptionsBeforeTheirValue[] = {"style="_L1, "stylesheet="_L1, "qmljsdebugger="_L1};

// An option as written, without its one dash or two.
QStringView withoutDashes(const QString &argument)
{
    return QStringView(argument).mid(argument.startsWith(u"--"_s) ? 2 : 1);
}

// The program's own part of the command line: Qt's options and their values
// left out, as the application object will take them.
QStringList withoutQtOptions(const QStringList &arguments)
{
    QStringList own;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &argument = arguments[index];
        // After "--" every argument is a file, whatever it looks like.
        if (argument == u"--"_s) {
            own += arguments.mid(index);
            break;
        }
        if (index == 0 || !argument.startsWith(u'-')) {
            own.append(argument);
            continue;
        }
        const QStringView name = withoutDashes(argument);
        const auto qtOption = std::find_if(std::begin(qtOptions), std::end(qtOptions),
                                           [name](const QtOption &option) { return name == option.name; });
        if (qtOption != std::end(qtOptions)) {
            if (qtOption->takesNextArgument)
                ++index;
            continue;
        }
        const bool qtOptionWithValue = std::any_of(
            std::begin(qtOptionsBeforeTheirValue), std::end(qtOptionsBeforeTheirValue),
            [name](QLatin1StringView option) { return name.startsWith(option); });
        if (!qtOptionWithValue)
            own.append(argument);
    }
    return own;
}

// The option of ours given a value, as "--edit=1": its name, as the person
// wrote it but for the dashes.
QString optionGivenAValue(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.startsWith(u'-') && argument.contains(u'=')) {
            const QStringView option = withoutDashes(argument);
            return option.left(option.indexOf(u'=')).toString();
        }
    }
    return {};
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption edit(u"edit"_s);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption version(QStringList{u"v"_s, u"version"_s});
    parser.addOptions({edit, help, version});
    const QStringList own = withoutQtOptions(arguments);
    if (!parser.parse(own)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return refused(u"неизвестный параметр «%1»"_s.arg(unknown.first()));
        // No option of ours takes a value, so that is what is left to refuse
        // (the parser would say it in English).
        return refused(u"параметр «%1» не принимает значения"_s.arg(optionGivenAValue(own)));
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return refused(u"лишний аргумент «%1»: открывается один файл каталога"_s.arg(files[1]));
    if (parser.isSet(help))
        return {CommandLine::Outcome::Help, false, helpText, {}};
    if (parser.isSet(version))
        return {CommandLine::Outcome::Version, false, u"Тармелон %1\n"_s.arg(QStringLiteral(TARMELON_VERSION)), {}};
    return {CommandLine::Outcome::Run, parser.isSet(edit), {}, files.value(0)};
}
