// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's editing mode: the record and reference commands shown,
// with keys on the list, and what the record editor completes from.
#include "ui/windows/Unit1.h"
#include "ui_Unit1.h"

#include "ui/widgets/Guarded.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/windows/CatalogueFileCommands.h"

#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Each text once, as a person reads a list: alphabetical, letter case aside.
// Texts that differ in letter case alone are different values of the
// catalogue, and both are kept, the capital first; so that repeats of each
// stand together to be dropped, the case decides between them.
QStringList alphabetical(QStringList texts)
{
    texts.removeAll(QString());
    std::sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) {
        const int letterCaseAside = QString::compare(a, b, Qt::CaseInsensitive);
        return letterCaseAside != 0 ? letterCaseAside < 0 : a < b;
    });
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

} // namespace

void TForm1::enableEditing()
{
    if (m_editing)
        return;
    m_editing = true;
    for (QAction *command : {ui->ToolButton1, ui->ToolButton2, ui->ToolButton3})
        command->setVisible(true);
    ui->N2->menuAction()->setVisible(true);
    ui->N7->menuAction()->setVisible(true);
    m_catalogueFiles->enableEditing();

    // Insert adds wherever the keyboard is in the window; the keys that act
    // on a row act on the list's, and only there, so the tree keeps its own.
    ui->ToolButton1->setShortcut(Qt::Key_Insert);
    ui->ToolButton1->setToolTip(u"Добавить (Insert)"_s);
    ui->ToolButton2->setToolTip(u"Изменить (Enter)"_s);
    ui->ToolButton3->setToolTip(u"Удалить (Delete)"_s);
    // The row the keys act on is the one with the keyboard, marked first if
    // it was not: a person sees what is changed or deleted.
    const auto onTheCurrentRow = [this](void (TForm1::*command)()) {
        return [this, command] {
            const QModelIndex current = ui->ListView1->currentIndex();
            if (current.isValid() && selectedRow() != current.row())
                ui->ListView1->selectRow(current.row());
            (this->*command)();
        };
    };
    onEnterKey(ui->ListView1, onTheCurrentRow(&TForm1::ToolButton2Click));
    onKeys(ui->ListView1, {Qt::Key_Delete}, onTheCurrentRow(&TForm1::ToolButton3Click));
    connectGuarded(ui->ListView1, &QAbstractItemView::doubleClicked, this, &TForm1::ToolButton2Click);

    // At the bar's right end, where its passing messages (a file saved, records
    // added) do not cover it: the mode holds as long as the window.
    auto *mode = new QLabel(u"Правка каталога: изменения сохраняются сразу"_s, ui->StatusBar1);
    mode->setObjectName(u"EditingModeLabel"_s);
    ui->StatusBar1->addPermanentWidget(mode);
}

QStringList TForm1::citiesInTheTree() const
{
    QStringList cities;
    for (int city = 0; city < ui->TreeView1->topLevelItemCount(); ++city)
        cities.append(ui->TreeView1->topLevelItem(city)->text(0));
    return alphabetical(std::move(cities));
}

QStringList TForm1::typesInTheTree() const
{
    QStringList types;
    for (int city = 0; city < ui->TreeView1->topLevelItemCount(); ++city) {
        const QTreeWidgetItem *node = ui->TreeView1->topLevelItem(city);
        for (int type = 0; type < node->childCount(); ++type)
            types.append(node->child(type)->text(0));
    }
    return alphabetical(std::move(types));
}
