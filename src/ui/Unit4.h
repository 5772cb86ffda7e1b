#pragma once

#include "ui_Unit4.h"

#include <QWidget>

// the search window
class TForm4 : public QWidget, public Ui::TForm4
{
    Q_OBJECT

public:
    explicit TForm4(QWidget *parent = nullptr);
};

extern TForm4 *Form4;
