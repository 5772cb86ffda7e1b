// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's editing mode: the record and reference commands shown,
// with keys on the list, and what the record editor completes from.
#include "ui/windows/EditingMode.h"

#include "ui/accessibility/ReportList.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/windows/EditHistory.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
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

EditingMode::EditingMode(MainWindowAccess &window, const Controls &controls)
    : m_window(window)
    , m_controls(controls)
{
}

EditingMode::~EditingMode() = default;

void EditingMode::catalogueOpened()
{
    if (m_enabled)
        m_editHistory = std::make_unique<EditHistory>(m_window, m_controls.editMenu);
}

void EditingMode::enable()
{
    if (m_enabled)
        return;
    m_enabled = true;
    for (QAction *command :
         {m_controls.addRecord, m_controls.changeRecord, m_controls.deleteRecord, m_controls.newCatalogue})
        command->setVisible(true);
    m_controls.editMenu.menu->menuAction()->setVisible(true);
    m_controls.referenceListsMenu->menuAction()->setVisible(true);
    m_controls.recordsMenu->menuAction()->setVisible(true);
    m_editHistory = std::make_unique<EditHistory>(m_window, m_controls.editMenu);

    // Insert adds wherever the keyboard is in the window; the keys that act
    // on a row act on the list's, and only there, so the tree keeps its own.
    m_controls.addRecord->setShortcut(Qt::Key_Insert);
    m_controls.addRecord->setToolTip(u"Добавить (Insert)"_s);
    m_controls.changeRecord->setToolTip(u"Изменить (Enter)"_s);
    m_controls.deleteRecord->setToolTip(u"Удалить (Delete)"_s);
    // The row the keys act on is the one with the keyboard, marked first if
    // it was not: a person sees what is changed or deleted.
    QTableView *list = m_controls.list;
    const auto onTheCurrentRow = [list](QAction *command) {
        return [list, command] {
            const QModelIndex current = list->currentIndex();
            if (current.isValid() && selectedRow(list) != current.row())
                list->selectRow(current.row());
            command->trigger();
        };
    };
    onEnterKey(list, onTheCurrentRow(m_controls.changeRecord));
    onKeys(list, {Qt::Key_Delete}, onTheCurrentRow(m_controls.deleteRecord));
    QObject::connect(list, &QAbstractItemView::doubleClicked, m_controls.changeRecord, &QAction::trigger);

    // At the bar's right end, where its passing messages (a file saved, records
    // added) do not cover it: the mode holds as long as the window.
    auto *mode = new QLabel(u"Правка каталога: изменения сохраняются сразу"_s, m_controls.statusBar);
    mode->setObjectName(u"EditingModeLabel"_s);
    m_controls.statusBar->addPermanentWidget(mode);
}

QStringList EditingMode::citiesInTheTree() const
{
    QStringList cities;
    for (int city = 0; city < m_controls.tree->topLevelItemCount(); ++city)
        cities.append(m_controls.tree->topLevelItem(city)->text(0));
    return alphabetical(std::move(cities));
}

QStringList EditingMode::typesInTheTree() const
{
    QStringList types;
    for (int city = 0; city < m_controls.tree->topLevelItemCount(); ++city) {
        const QTreeWidgetItem *node = m_controls.tree->topLevelItem(city);
        for (int type = 0; type < node->childCount(); ++type)
            types.append(node->child(type)->text(0));
    }
    return alphabetical(std::move(types));
}
