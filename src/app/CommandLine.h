// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What the program was asked on its command line. It is read before the
// application object exists, so that help, the version and a refusal need no
// display; Qt's own options (-platform and the like) are passed over here and
// left to the application object. The default start asks for nothing.
struct CommandLine
{
    enum class Outcome {
        Run,     // start the program
        Help,    // print the help text and end
        Version, // print the version and end
        Refused, // print why on standard error and end with status 1
    };
    Outcome outcome = Outcome::Run;
    bool editing = false; // --edit: the catalogue's editing mode
    QString text;         // what to print for Help, Version and Refused
    QString file;         // the catalogue file named, as written; empty: none
};

// arguments: the program's name, then every argument it was given, Qt's own
// options among them.
CommandLine readCommandLine(const QStringList &arguments);
