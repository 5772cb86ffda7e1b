// The main window's commands that open the editing windows.
#include "ui/Unit1.h"

void TForm1::ToolButton1Click()
{
}

void TForm1::ToolButton2Click()
{
}

void TForm1::N3Click()
{
}

void TForm1::N4Click()
{
}

void TForm1::N5Click()
{
}
