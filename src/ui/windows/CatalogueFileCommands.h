// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class TForm1;

// The catalogue as a file a person opens, starts and hands on: the commands
// at the top of «Файл» (open in both modes, a new catalogue in the editing
// mode only, a whole copy in both), and the open catalogue's file named at
// the right end of the status bar.
class CatalogueFileCommands : public QObject
{
public:
    CatalogueFileCommands(TForm1 &window, QMenu *fileMenu, QStatusBar *statusBar);

    // Says which file the window has open now; a file asked for is kept for
    // the next start. A note says why the start opened another one.
    void catalogueOpened(bool remember, const QString &note = {});

    void openCatalogue();
    void createCatalogue();
    void saveCatalogueCopy();

    QAction *openAction() const { return m_open; }
    QAction *createAction() const { return m_create; }
    QAction *copyAction() const { return m_copy; }

private:
    // Opens the file in place of the open catalogue, when it is one; a file
    // refused leaves the open catalogue open.
    void openFile(const QString &path);
    QString chooseCatalogueToWrite(const QString &caption, const QString &suggestedName);
    QString folderToOffer() const;

    TForm1 &m_window;
    QStatusBar *m_statusBar;
    QAction *m_open;
    QAction *m_create;
    QAction *m_copy;
    QLabel *m_fileLabel;
    QString m_folder; // where a catalogue was opened or written last
};
