// The main window's commands that open the editing windows.
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/widgets/ShowWindow.h"
#include "ui/windows/Unit1.h"
#include "ui_Unit1.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit3.h"

using namespace Qt::StringLiterals;

void TForm1::ToolButton1Click()
{
    Form3->prepareAdd();
    showWindow(Form3);
}

void TForm1::ToolButton2Click()
{
    const std::optional<tarmelon::RecordId> id = selectedRecordId();
    if (!id) {
        Dialogs::warning(u"Выберите запись для изменения!"_s);
        return;
    }
    // The texts as the list shows them. The editor keeps the record's id, so
    // that OK changes this record whatever row is selected by then.
    const int row = selectedRow();
    QStringList texts;
    for (int column = 0; column < ResultListModel::CellCount - 1; ++column)
        texts.append(m_resultList->cellText(row, column));
    Form3->prepareEdit(*id, texts, m_resultList->cellText(row, ResultListModel::CellCount - 1));
    showWindow(Form3);
}

void TForm1::N3Click()
{
    Form2->openList(0);
}

void TForm1::N4Click()
{
    Form2->openList(1);
}

void TForm1::N5Click()
{
    Form2->openList(2);
}
