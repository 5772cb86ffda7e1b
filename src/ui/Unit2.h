/*
 * Declares the reference-list editor window and the global pointer that reaches it.
 */
#pragma once

#include "ui_Unit2.h"

#include <QWidget>

// the reference-list editor
class TForm2 : public QWidget, public Ui::TForm2
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);
};

extern TForm2 *Form2;
