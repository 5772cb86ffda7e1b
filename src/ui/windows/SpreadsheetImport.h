// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tarmelon {
class Database;
}

// «Записи → Импорт из таблицы…»: a CSV file or a workbook, checked whole,
// shown in the import window, and its new rows stored as records after the
// person agrees, all or nothing. It reaches the main window only through what
// it is given: the catalogue, the window to stand over, and what to do after.
class SpreadsheetImport
{
public:
    struct MainWindow
    {
        tarmelon::Database &db;
        QWidget *window;
        std::function<void()> showEveryRecord; // after records were added
        std::function<void(const QString &)> tell; // a word in the status bar
    };

    explicit SpreadsheetImport(MainWindow mainWindow);

    void run();

private:
    QString chooseFile() const;

    MainWindow m_main;
};
