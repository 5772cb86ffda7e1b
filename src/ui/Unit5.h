#pragma once

#include "ui_Unit5.h"

#include <QWidget>

// The about window: the program's name, version and maker.
class TForm5 : public QWidget, public Ui::TForm5
{
    Q_OBJECT

public:
    explicit TForm5(QWidget *parent = nullptr);

    void Button1Click();
};

extern TForm5 *Form5;
