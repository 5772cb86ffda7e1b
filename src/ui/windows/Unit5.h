// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TForm5;
}

// The about window: the program's name, version and maker.
class TForm5 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    void Button1Click();

private:
    std::unique_ptr<Ui::TForm5> ui; // the controls of the form, this window's own
};

extern TForm5 *Form5;
