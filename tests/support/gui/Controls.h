// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

// The windows' controls as a test reaches them: by the names their forms give
// them, as a person finds a control by what it is called. The windows keep
// their forms to themselves. A name a window lacks, or a control of another
// kind, stops the test run at once: the form and the test disagree.
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

struct MainWindowControls
{
    explicit MainWindowControls(const QWidget *window);
    QMenuBar *MainMenu1;
    QMenu *N1, *N2, *N7, *N11;
    QAction *N3, *N4, *N5, *N6, *N8, *N9, *N10, *N12;
    QAction *ImportFromSpreadsheet, *CopyRow, *SaveListAs, *PrintList;
    QMenu *EditMenu;
    QAction *UndoStep, *RedoStep, *ShowHistory, *ClearHistory;
    QToolBar *ToolBar1;
    QAction *ToolButton1, *ToolButton2, *ToolButton3, *ToolButton4, *ToolButton5, *ToolButton6;
    QSplitter *Splitter1;
    QTreeWidget *TreeView1;
    QTableView *ListView1;
    QStatusBar *StatusBar1;
};

struct ReferenceEditorControls
{
    explicit ReferenceEditorControls(const QWidget *window);
    QGroupBox *GroupBox1;
    QTableWidget *ListView1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
    QGroupBox *GroupBox2;
    QLabel *Label1;
    QLineEdit *Edit1;
    QToolButton *SpeedButton4, *SpeedButton5;
};

struct RecordEditorControls
{
    explicit RecordEditorControls(const QWidget *window);
    QGroupBox *GroupBox1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
    QComboBox *ComboBox1;
    QToolButton *SpeedButton1, *SpeedButton2;
};

struct SearchWindowControls
{
    explicit SearchWindowControls(const QWidget *window);
    QGroupBox *GroupBox1;
    QLabel *Label1, *Label2;
    QLineEdit *Edit1;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5;
    QToolButton *SpeedButton1;
    QGroupBox *GroupBox2;
    QComboBox *ComboBox1;
    QToolButton *SpeedButton2;
};

struct AboutWindowControls
{
    explicit AboutWindowControls(const QWidget *window);
    QLabel *Label1, *Label2;
    QPushButton *Button1;
};

MainWindowControls ui(const TForm1 *window);
ReferenceEditorControls ui(const TForm2 *window);
RecordEditorControls ui(const TForm3 *window);
SearchWindowControls ui(const TForm4 *window);
AboutWindowControls ui(const TForm5 *window);
