// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TForm4;
}

// The search window: a fragment of text looked for in one chosen column, or
// every organisation of one nationality picked from the nationality list.
// Both fill the main window's result list; the tree is left as it is.
class TForm4 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

    // Fills the nationality list from "diaspor.txt" in the working folder; a file
    // that cannot be opened throws, and the list stays empty.
    void FormCreate();

    // The search command: the window comes to the front with the keyboard in
    // its text, the text selected, so that typing starts a new fragment.
    void open();

    void SpeedButton1Click(); // the text search
    void SpeedButton2Click(); // the nationality filter

private:
    std::unique_ptr<Ui::TForm4> ui; // the controls of the form, this window's own
};

extern TForm4 *Form4;
