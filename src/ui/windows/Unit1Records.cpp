// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's record commands: add, change and delete a record, on the
// toolbar and in the menu «Записи».
#include "ui_Unit1.h"

#include "core/OrgTable.h"
#include "core/StatementTexts.h"
#include "ui/widgets/Dialogs.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/windows/RecordWrites.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit3.h"

using namespace Qt::StringLiterals;

void TForm1::ToolButton1Click()
{
    Form3->prepareAdd();
    Form3->open();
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
    using tarmelon::OrgColumn;
    QStringList texts;
    for (const OrgColumn column :
         {OrgColumn::Name, OrgColumn::Type, OrgColumn::Director, OrgColumn::City, OrgColumn::Address})
        texts.append(m_resultList->cellText(row, static_cast<int>(tarmelon::indexOf(column))));
    Form3->prepareEdit(*id, texts,
                       m_resultList->cellText(row, static_cast<int>(tarmelon::indexOf(OrgColumn::Nationality))));
    Form3->open();
}

void TForm1::ToolButton3Click()
{
    if (selectedRow() < 0) {
        Dialogs::warning(u"Выберите запись для удаления!"_s);
        return;
    }
    // The record as the person saw it when they asked: a change landing while
    // the question is open keeps it from being deleted.
    const tarmelon::RecordId id = *selectedRecordId();
    const tarmelon::statements::RecordTexts shown = shownRecord(selectedRow());
    if (!Dialogs::askYesNo(u"Действительно удалить выбранную запись?"_s))
        return;
    recordWrites::remove(*this, id, shown);
    listEveryRecordAndRebuildTree(tarmelon::statements::selectAll());
}

// The menu items stand for the hidden toolbar buttons and click them, which
// runs the buttons' handlers exactly as the buttons would.
void TForm1::N8Click()
{
    ui->ToolButton1->trigger();
}

void TForm1::N9Click()
{
    ui->ToolButton2->trigger();
}

void TForm1::N10Click()
{
    ui->ToolButton3->trigger();
}
