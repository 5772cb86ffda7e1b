// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/RecordId.h"
#include "core/StatementTexts.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class TForm3;
}

// The record editor: adds a record or changes the one the Edit command was
// given. The main window's Add and Edit commands prepare it and show it.
class TForm3 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    // Fills the nationality list from the file in the program's own folder.
    void FormCreate();

    void SpeedButton1Click(); // "ОК": store, refresh the main window, hide
    void SpeedButton2Click(); // "Отмена": hide

    // The Add command: empty fields, and the nationality the person picked last.
    void prepareAdd();
    // Shows the prepared editor with the keyboard in «Наименование:».
    void open();
    // The Edit command: the record that OK will update, its five texts as the
    // list shows them, and its own nationality, which OK keeps unless the
    // person picks another item.
    void prepareEdit(tarmelon::RecordId id, const QStringList &texts, const QString &etn);

    quint8 AddMode = 0; // 1: OK inserts; 0: OK updates the record given by the Edit command

private:
    void setCaption(const QString &caption);
    void offerKnownTypesAndCities();
    // Enter: a button with the keyboard is pressed; anywhere else, «ОК».
    void enterPressed();
    QString nationalityToStore() const;

    std::unique_ptr<Ui::TForm3> ui;               // the controls of the form, this window's own
    std::optional<tarmelon::RecordId> m_recordId; // from Ids, by the Edit command
    QString m_recordEtn;
    // The record as the list showed it to the Edit command: OK stores only
    // while the catalogue still holds that.
    tarmelon::statements::RecordTexts m_shown;
    bool m_etnPicked = false; // the person chose an item since the Edit command
    int m_lastPicked = -1;    // the item the person picked last, carried over to the next Add
};

extern TForm3 *Form3;
