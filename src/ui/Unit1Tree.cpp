// The city and type tree of the main window.
#include "ui/Unit1.h"

void TForm1::FillTree()
{
}

void TForm1::TreeView1Click()
{
}
