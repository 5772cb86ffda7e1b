// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's other commands: the search window, every record, the
// reference lists, the about window, the end.
#include "ui/windows/Unit1.h"
#include "ui_Unit1.h"

#include "core/StatementTexts.h"
#include "ui/widgets/ShowWindow.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

#include <QCoreApplication>

void TForm1::ToolButton4Click()
{
    Form4->open();
}

void TForm1::ToolButton5Click()
{
    ClearResults();
    describeList(ListDescription::everything());
    ExecSql(tarmelon::statements::selectAll(), ToResultList);
}

void TForm1::ToolButton6Click()
{
    // Ends the run at once: no window is asked to close.
    QCoreApplication::exit(0);
}

void TForm1::N6Click()
{
    ToolButton6Click();
}

void TForm1::N3Click()
{
    Form2->openList(tarmelon::statements::ReferenceList::Cities);
}

void TForm1::N4Click()
{
    Form2->openList(tarmelon::statements::ReferenceList::Categories);
}

void TForm1::N5Click()
{
    Form2->openList(tarmelon::statements::ReferenceList::Nationalities);
}

void TForm1::N12Click()
{
    showWindow(Form5);
}
