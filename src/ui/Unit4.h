#pragma once

#include "ui_Unit4.h"

#include <QWidget>

// The search window: a fragment of text looked for in one chosen column, or
// every organisation of one nationality picked from the nationality list.
// Both fill the main window's result list; the tree is left as it is.
class TForm4 : public QWidget, public Ui::TForm4
{
    Q_OBJECT

public:
    explicit TForm4(QWidget *parent = nullptr);

    // Fills the nationality list from "diaspor.txt" in the working folder; a file
    // that cannot be opened throws, and the list stays empty.
    void FormCreate();

    // The search command: the window comes to the front with the keyboard in
    // its text, the text selected, so that typing starts a new fragment.
    void open();

    void SpeedButton1Click(); // the text search
    void SpeedButton2Click(); // the nationality filter
};

extern TForm4 *Form4;
