// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class MainWindowAccess;
class QAction;

// «Записи → Импорт из таблицы…»: a CSV file's rows become records. The file
// is checked whole first, and its new rows are stored after the person agrees,
// all or nothing.
class SpreadsheetImport : public QObject
{
public:
    SpreadsheetImport(MainWindowAccess &window, QAction *command);

    void importFromSpreadsheet();

private:
    MainWindowAccess &m_window;
};
