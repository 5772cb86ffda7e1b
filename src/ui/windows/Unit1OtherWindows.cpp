// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands that open the other windows: the search window,
// the reference-list editor and the about window.
#include "core/StatementTexts.h"
#include "ui/widgets/ShowWindow.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

void TForm1::ToolButton4Click()
{
    Form4->open();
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
