// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class MainWindowAccess;
class QAction;

// «Записи → Импорт из таблицы…»: a CSV file or a workbook, checked whole,
// shown in the import window (ImportWindow), and its new rows stored as
// records after the person agrees, all or nothing.
class SpreadsheetImport : public QObject
{
public:
    SpreadsheetImport(MainWindowAccess &window, QAction *command);

    void importFromSpreadsheet();

private:
    QString chooseFile() const;

    MainWindowAccess &m_window;
};
