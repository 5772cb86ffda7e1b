#pragma once

#include "core/RecordId.h"
#include "ui_Unit3.h"

#include <QString>
#include <QWidget>

#include <optional>

// The record editor: adds a record or changes the one the Edit command was
// given. The main window's Add and Edit commands prepare it and show it.
class TForm3 : public QWidget, public Ui::TForm3
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);

    // Fills the nationality list from the file in the program's own folder.
    void FormCreate();

    void SpeedButton1Click(); // "ОК": store, refresh the main window, hide
    void SpeedButton2Click(); // "Отмена": hide

    // Called by the Edit command: the record that OK will update, and its own
    // nationality, which OK keeps unless the user picks another item.
    void editRecord(tarmelon::RecordId id, const QString &etn);

    quint8 AddMode = 0; // 1: OK inserts; 0: OK updates the record given by the Edit command

private:
    QString nationalityToStore() const;

    std::optional<tarmelon::RecordId> m_recordId; // from Ids, by the Edit command
    QString m_recordEtn;
    bool m_etnPicked = false; // the user chose an item since the Edit command
};

extern TForm3 *Form3;
