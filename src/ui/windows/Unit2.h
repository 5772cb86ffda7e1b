// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RecordId.h"
#include "core/StatementTexts.h"
#include "ui/accessibility/ReportList.h"

#include <QByteArray>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TForm2;
}

// The reference-list editor: cities, categories or nationalities, each kept in
// a table of its own, to add to, rename and delete from. While it is shown the
// main window is disabled.
class TForm2 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    // The reference menu's commands: the list of the kind with its captions,
    // loaded and shown.
    void openList(tarmelon::statements::ReferenceList kind);

    // Run by the opening commands as they show the window (not on every show
    // event of the window system): loads the chosen list, disables the main window.
    void FormShow();
    // The close box: enables the main window again; the window hides.
    void FormClose();

    void SpeedButton1Click(); // "Добавить": open the editing group for a new entry
    void SpeedButton2Click(); // "Изменить": open the editing group on the selected entry
    void SpeedButton3Click(); // "Удалить": delete the selected entry after asking
    void SpeedButton4Click(); // "ОК": store the name, back to browsing
    void SpeedButton5Click(); // "Отмена": back to browsing

    // One row of a reference table, as the statement runner's row callback
    // hands it on: its columns `id` and `name` are found by their names.
    void appendEntry(int columnCount, char **values, char **names);

    // The list to show, set by the opener.
    tarmelon::statements::ReferenceList RefKind = tarmelon::statements::ReferenceList::Cities;
    QByteArray RefTable;                 // the table on show, set from RefKind at every FormShow
    quint8 RefAddMode = 0;               // 1: "ОК" adds an entry; 0: it renames the selected one
    std::vector<tarmelon::RecordId> Ids; // one per row of ListView1, in row order

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setEditing(bool editing);
    void loadList();

    std::unique_ptr<Ui::TForm2> ui; // the controls of the form, this window's own
    int m_browsingHeight = 0;       // the list and its buttons
    int m_editingHeight = 0;        // the editing group below them too
    // The list on show, fixed with RefTable at every FormShow: the statements
    // of its buttons go to its table.
    tarmelon::statements::ReferenceList m_shownList = tarmelon::statements::ReferenceList::Cities;
    std::optional<tarmelon::RecordId> m_renameId; // the entry whose name is being edited
    std::optional<ReportList> m_listShown;        // goes before the list does
};

extern TForm2 *Form2;
