// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/core/Catalogue.h"
#include "support/gui/DialogRecorder.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

// What a window test stands on, set up as the program meets it and undone when
// this goes, in the right order:
// - a working folder, the current folder while this lives, holding the
//   catalogue and the search window's nationality list;
// - a program folder of the test's own in place of the real one (the seam of
//   ProgramFolder), holding the record editor's list;
// - every message box recorded and answered (DialogRecorder);
// - the user's settings in a folder of the test's own, so that no test reads
//   or changes a person's (the catalogue opened last among them);
// - the five windows, made by start() as the program makes them and destroyed
//   here.
// Both lists start empty, which keeps start-up quiet; the catalogue does not
// exist until the test writes one.
class WindowTest
{
public:
    WindowTest();
    ~WindowTest();
    WindowTest(const WindowTest &) = delete;
    WindowTest &operator=(const WindowTest &) = delete;

    QString workingFolder() const { return m_working.path(); }
    QString programFolder() const { return m_program.path(); }
    // The program's settings (ui/widgets/ProgramSettings.h) live in
    // programFolder()/config while the fixture does.
    QString cataloguePath() const; // database.db in the working folder
    QString settingsFolder() const { return m_settings.path(); }

    // The catalogue: the org table as the program makes it, with these
    // records (ids from 1 in order), then any further statements.
    void writeCatalogue(const std::vector<OrgRecord> &records = {}, const QByteArray &statements = {});
    // Every row of a query on the catalogue, each column as text.
    std::vector<QStringList> stored(const QByteArray &query) const;

    // A nationality list as delivered: one name a line, Windows-1251, CR LF.
    void writeWorkingList(const QStringList &names) const; // the search window's
    void writeProgramList(const QStringList &names) const; // the record editor's
    void removeWorkingList() const;
    void removeProgramList() const;

    // Makes the windows as the program's start does; false when a window
    // could not be constructed. afterConstruction, when given, sees each
    // window as soon as it exists, before its creation handler runs.
    bool start(const std::function<void(QWidget *)> &afterConstruction = {});

    DialogRecorder dialogs;

private:
    WorkingFolder m_working;
    QTemporaryDir m_program;
    QTemporaryDir m_settings;
};

// A nationality list's bytes as delivered.
QByteArray windows1251Lines(const QStringList &names);
