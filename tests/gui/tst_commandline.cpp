// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: the default start asks for nothing, --edit for the
// editing mode, a file for that catalogue, --help and --version print and
// end, anything else is refused
// in one line on standard error with status 1, before any window and without
// a display; Qt's own options are passed over and still reach Qt. Read as the
// program reads it, and tried on the program itself.
#include "CommandLine.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Two data-driven tests share this class: whatIsAsked parses argument lists in-process through
// readCommandLine, and theProgramAnswers starts the built program itself and checks its exit
// status and both output streams.
class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void whatIsAsked_data();
    void whatIsAsked();
    void theProgramAnswers_data();
    void theProgramAnswers();
};

// Each row gives the arguments after the program name, the outcome expected, whether the editing
// mode is asked, the file named, and a piece the returned text must contain.
void CommandLineTest::whatIsAsked_data()
{
    QTest::addColumn<QStringList>("options");
    // The outcome is held as an int, so the column needs no metatype registered for
    // CommandLine::Outcome; rows cast the enum and the test casts back before comparing.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("textHolds");
    using Outcome = CommandLine::Outcome;
    QTest::newRow("nothing") << QStringList{} << int(Outcome::Run) << false << QString() << QString();
    QTest::newRow("--edit") << QStringList{u"--edit"_s} << int(Outcome::Run) << true << QString() << QString();
    QTest::newRow("--help") << QStringList{u"--help"_s} << int(Outcome::Help) << false << QString() << u"[ФАЙЛ]"_s;
    QTest::newRow("-h") << QStringList{u"-h"_s} << int(Outcome::Help) << false << QString() << u"Использование"_s;
    QTest::newRow("--version") << QStringList{u"--version"_s} << int(Outcome::Version) << false << QString()
                               << u"Тармелон 1.0"_s;
    QTest::newRow("an unknown option") << QStringList{u"--edti"_s} << int(Outcome::Refused) << false << QString()
                                       << u"неизвестный параметр «edti»"_s;
    QTest::newRow("a file") << QStringList{u"Каталог коллеги.db"_s} << int(Outcome::Run) << false
                            << u"Каталог коллеги.db"_s << QString();
    // The file may stand before the option: order between the one file and --edit does not matter.
    QTest::newRow("--edit and a file") << QStringList{u"../orgs.db"_s, u"--edit"_s} << int(Outcome::Run) << true
                                       << u"../orgs.db"_s << QString();
    // "--" ends the options, so the "--edit" after it is taken as a file name and editing stays
    // false.
    QTest::newRow("a file named like an option, after --")
        << QStringList{u"--"_s, u"--edit"_s} << int(Outcome::Run) << false << u"--edit"_s << QString();
    // Only one file is accepted; the refusal names the second one.
    QTest::newRow("two files") << QStringList{u"a.db"_s, u"b.db"_s} << int(Outcome::Refused) << false << QString()
                               << u"лишний аргумент «b.db»"_s;
    QTest::newRow("a value given to --edit") << QStringList{u"--edit=1"_s} << int(Outcome::Refused) << false
                                             << QString() << u"tarmelon: параметр «edit» не принимает значения"_s;
    // Qt's options that take a value consume it: "offscreen", "catalogue.db" after --qwindowtitle
    // and "a.qss" after -stylesheet are values, not files, so file stays empty and only --edit
    // counts.
    QTest::newRow("Qt's own options, with their values")
        << QStringList{u"-platform"_s,     u"offscreen"_s, u"--qwindowtitle"_s, u"catalogue.db"_s, u"-reverse"_s,
                       u"-style=fusion"_s, u"--edit"_s,    u"-stylesheet"_s,    u"a.qss"_s}
        << int(Outcome::Run) << true << QString() << QString();
    // Passing over Qt's option and its value must not hide an unknown option after them.
    QTest::newRow("Qt's own option, then one unknown")
        << QStringList{u"-platform"_s, u"offscreen"_s, u"--edti"_s} << int(Outcome::Refused) << false << QString()
        << u"неизвестный параметр «edti»"_s;
}

void CommandLineTest::whatIsAsked()
{
    QFETCH(QStringList, options);
    QFETCH(int, outcome);
    QFETCH(bool, editing);
    QFETCH(QString, file);
    QFETCH(QString, textHolds);
    // The program's name is prepended as the first argument, as the running program receives it.
    const CommandLine read = readCommandLine(QStringList{u"tarmelon"_s} + options);
    QCOMPARE(int(read.outcome), outcome);
    QCOMPARE(read.editing, editing);
    QCOMPARE(read.file, file);
    QVERIFY2(read.text.contains(textHolds), qPrintable(read.text));
    // A refusal must fit in one line, checked as text without any newline.
    if (read.outcome == CommandLine::Outcome::Refused)
        QVERIFY(!read.text.contains(u'\n'));
}

// output is a prefix that standard output must start with; errors must equal the whole of standard
// error.
void CommandLineTest::theProgramAnswers_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errors");
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << u"Использование: tarmelon"_s << QString();
    // With -platform offscreen named and no display, --version must still print and end before Qt
    // needs a window.
    QTest::newRow("--version, Qt's own option before it")
        << QStringList{u"-platform"_s, u"offscreen"_s, u"--version"_s} << 0 << u"Тармелон 1.0\n"_s << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0 << u"Тармелон 1.0\n"_s << QString();
    QTest::newRow("an unknown option") << QStringList{u"--bogus"_s} << 1 << QString()
                                       << u"tarmelon: неизвестный параметр «bogus» (справка: tarmelon --help)\n"_s;
    QTest::newRow("a value given to --edit")
        << QStringList{u"--edit=1"_s} << 1 << QString()
        << u"tarmelon: параметр «edit» не принимает значения (справка: tarmelon --help)\n"_s;
}

void CommandLineTest::theProgramAnswers()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    // A desktop session's runtime folder, without which Qt says a word of its own.
    QTemporaryDir runtime;
    // The runtime folder is made readable, writable and enterable by its owner alone; other
    // permissions would make Qt print a warning onto standard error, which the rows compare
    // exactly.
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    // As in a terminal over ssh: no display to connect to, and no platform
    // named but by a row's own -platform.
    for (const QString &variable : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(variable);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TARMELON_PROGRAM), options);
    // A program waiting for a display or a window would never finish; thirty seconds bound the
    // wait and fail the row.
    QVERIFY(program.waitForFinished(30000));
    // A normal exit rules out a crash before the exit code is read.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(printed.startsWith(output), qPrintable(printed));
    // Where no output is expected, standard output must be wholly empty, not only begin with
    // nothing.
    if (output.isEmpty())
        QCOMPARE(printed, QString());
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), errors);
}

// QTEST_MAIN builds the application object and runs every private slot in declaration order.
QTEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
