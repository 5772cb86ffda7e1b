// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's import of a spreadsheet, which SpreadsheetImport does.
#include "ui/windows/Unit1.h"
#include "ui_Unit1.h"

#include "core/StatementTexts.h"
#include "ui/windows/SpreadsheetImport.h"

void TForm1::importFromSpreadsheet()
{
    SpreadsheetImport({Db, this, [this] { listEveryRecordAndRebuildTree(tarmelon::statements::selectAll()); },
                       [this](const QString &message) { ui->StatusBar1->showMessage(message); }})
        .run();
}
