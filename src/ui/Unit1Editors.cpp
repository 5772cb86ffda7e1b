// The main window's commands that open the editing windows.
#include "ui/Dialogs.h"
#include "ui/ResultListModel.h"
#include "ui/ShowWindow.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

using namespace Qt::StringLiterals;

namespace {

void openReferenceList(quint8 kind, const QString &caption, const QString &groupCaption)
{
    Form2->setWindowTitle(caption);
    Form2->GroupBox1->setTitle(groupCaption);
    Form2->ListView1->setAccessibleName(caption); // a list has no text to be read by
    Form2->RefKind = kind;
    Form2->FormShow();
    showWindow(Form2);
}

} // namespace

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
    openReferenceList(0, u"Города"_s, u"Города:"_s);
}

void TForm1::N4Click()
{
    openReferenceList(1, u"Категории"_s, u"Категории:"_s);
}

void TForm1::N5Click()
{
    openReferenceList(2, u"Народности"_s, u"Народности:"_s);
}
