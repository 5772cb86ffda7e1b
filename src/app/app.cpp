// SPDX-License-Identifier: GPL-3.0-or-later
// The entry routine: the application object, the command line, the five
// windows, the message loop.
#include "CommandLine.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/QtTranslation.h"
#include "ui/windows/EditingMode.h"
#include "ui/windows/Forms.h"
#include "ui/windows/Unit1.h"

#include <QApplication>

#include <cstdio>

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // Lets a dock or task bar tie the running windows to the menu entry; set
    // before the first window exists. The captions are not touched: the
    // application and display names stay unset.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARMELON_APP_ID));
    // Read before the application object connects to a display: help, the
    // version and a refusal are asked for in a terminal that may have none.
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    const CommandLine commandLine = readCommandLine(arguments);
    switch (commandLine.outcome) {
    case CommandLine::Outcome::Help:
    case CommandLine::Outcome::Version:
        print(stdout, commandLine.text);
        return 0;
    case CommandLine::Outcome::Refused:
        print(stderr, commandLine.text + u'\n');
        return 1;
    case CommandLine::Outcome::Run:
        break;
    }
    // It takes Qt's own options (-platform and the like) out of the command line.
    QApplication application(argc, argv);
    installQtTranslation();
    // The main window alone decides when the program ends; a tool window left
    // open must not keep it running, nor close it.
    QApplication::setQuitOnLastWindowClosed(false);
    runGuarded([&] {
        if (!createForms())
            return;
        if (commandLine.editing)
            Form1->editingMode().enable();
        Form1->show();
        QApplication::exec();
    });
    destroyForms();
    return 0;
}
