#pragma once

#include "ui_Unit3.h"

#include <QWidget>

// the record editor
class TForm3 : public QWidget, public Ui::TForm3
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);
};

extern TForm3 *Form3;
