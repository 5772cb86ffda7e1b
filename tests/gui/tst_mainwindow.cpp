// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its layout, the list commands of the toolbar and the menu,
// the end of the program and the about window.
#include "support/gui/Controls.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/WindowTest.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The tests drive the windows through a WindowTest that writes a four-record catalogue and records
// message boxes instead of showing them. init runs before each test function and cleanup after it,
// so every test starts on the same catalogue.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deleteCommand_data();
    void deleteCommand();
    void showAllKeepsTheSelectedNode();

    void toolbarShowsItsVisibleButtonsFromTheLeftEdge();
    void menusAsTheWindowStarts();
    void clientAreaAndResizing();

    void exitEndsTheRunWithStatusZero_data();
    void exitEndsTheRunWithStatusZero();

    void aboutWindow();
    void aboutWindowShownAgainStaysWhereItWasLeft();

private:
    // Recreated in init and reset in cleanup. It owns the catalogue file and the recorder of
    // message boxes (dialogs) that the tests read, answer and clear.
    std::unique_ptr<WindowTest> m_windows;

    // Narrows the list to one city by selecting its tree node; fails the test unless exactly one
    // node has that text.
    void narrowTo(const QString &city);
};

void MainWindowTest::init()
{
    // Four organisations over two cities and two types, listed in the tests as ids 1 to 4: Уфа
    // holds a (Клуб) and c (Центр), Казань holds b (Центр) and d (Клуб).
    m_windows = std::make_unique<WindowTest>();
    m_windows->writeCatalogue({}, "insert into org(name, type, city) values('a','Клуб','Уфа'),('b','Центр','Казань'),"
                                  "('c','Центр','Уфа'),('d','Клуб','Казань');");
    // start must succeed before any test touches Form1 or the other forms.
    QVERIFY(m_windows->start());
}

void MainWindowTest::cleanup()
{
    // The lines are read before reset, because reset destroys the recorder. Any box a test did not
    // clear fails it, with the recorded lines as the message.
    const QStringList boxes = m_windows->dialogs.lines();
    m_windows.reset();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
}

void MainWindowTest::narrowTo(const QString &city)
{
    // With MatchExactly and no recursive flag, findItems looks only at the top-level nodes, which
    // are the cities; the type nodes below them are never matched.
    const QList<QTreeWidgetItem *> found = ui(Form1).TreeView1->findItems(city, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    ui(Form1).TreeView1->setCurrentItem(found.first());
    // setCurrentItem alone does not run the form's click handler, so the handler is called
    // directly to narrow the list.
    Form1->TreeView1Click();
}

void MainWindowTest::deleteCommand_data()
{
    QTest::addColumn<QString>("command"); // the hidden button, or the menu item that clicks it
    QTest::addColumn<int>("row");         // selected row of the narrowed list; -1 none
    QTest::addColumn<bool>("yes");        // the answer to the question
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("deleted");

    // Recorded boxes read as kind|caption|text.
    const QString ask = u"question|Внимание!|Действительно удалить выбранную запись?"_s;
    const QString none = u"warning|Внимание!|Выберите запись для удаления!"_s;
    // Each case runs twice, once through the hidden toolbar button and once through the menu item.
    // addRow takes printf-style bytes, hence the UTF-8 conversion.
    for (const QString &command : {u"ToolButton3"_s, u"N10"_s}) {
        const QByteArray via = command.toUtf8();
        // With nothing selected only the warning appears; no question is asked, so the yes column
        // is never used.
        QTest::addRow("%s, no row selected", via.constData()) << command << -1 << true << QStringList{none} << false;
        // Row 1 of the narrowed list is record 3|c.
        QTest::addRow("%s, answered No", via.constData()) << command << 1 << false << QStringList{ask} << false;
        QTest::addRow("%s, answered Yes", via.constData()) << command << 1 << true << QStringList{ask} << true;
    }
}

void MainWindowTest::deleteCommand()
{
    QFETCH(QString, command);
    QFETCH(int, row);
    QFETCH(bool, yes);
    QFETCH(QStringList, boxes);
    QFETCH(bool, deleted);

    // The list narrowed to Уфа holds ids 1 and 3.
    narrowTo(u"Уфа"_s);
    QCOMPARE(listedIdsAndNames(Form1), (QStringList{u"1|a"_s, u"3|c"_s}));
    if (row >= 0)
        ui(Form1).ListView1->selectRow(row);
    // Kept so the refusal cases can show that the tree was left exactly as it was.
    const QStringList treeBefore = treeLines(ui(Form1).TreeView1);
    // The answer is queued before the command runs, because the question is asked inside trigger.
    m_windows->dialogs.answerNextQuestion(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);

    auto *action = Form1->findChild<QAction *>(command);
    QVERIFY(action != nullptr);
    // trigger works on the action even though the toolbar widget for ToolButton3 is hidden.
    action->trigger();

    // The lines are compared, then cleared, so that cleanup does not fail on the expected box.
    QCOMPARE(m_windows->dialogs.lines(), boxes);
    m_windows->dialogs.clear();
    CatalogueFile file(m_windows->cataloguePath());
    if (deleted) {
        // Only id 3, row 1 of the narrowed list, is gone from the file.
        QCOMPARE(file.rows("select id from org;"), (std::vector<QStringList>{{u"1"_s}, {u"2"_s}, {u"4"_s}}));
        // Every record listed again; the tree rebuilt without the type that
        // went with the record, nothing selected in it.
        QCOMPARE(listedIdsAndNames(Form1), (QStringList{u"1|a"_s, u"2|b"_s, u"4|d"_s}));
        QCOMPARE(treeLines(ui(Form1).TreeView1),
                 (QStringList{u"Уфа"_s, u"  Клуб"_s, u"Казань"_s, u"  Центр"_s, u"  Клуб"_s}));
        QVERIFY(ui(Form1).TreeView1->selectedItems().isEmpty());
    } else {
        // The file still holds all four records.
        QCOMPARE(file.rows("select count(*) from org;"), (std::vector<QStringList>{{u"4"_s}}));
        QCOMPARE(listedIdsAndNames(Form1), (QStringList{u"1|a"_s, u"3|c"_s}));
        // The row picked before the command is still selected (-1 in the case with no selection).
        QCOMPARE(Form1->selectedRow(), row);
        QCOMPARE(treeLines(ui(Form1).TreeView1), treeBefore);
        // The Уфа node is still the only one selected, so the list remains narrowed.
        QCOMPARE(ui(Form1).TreeView1->selectedItems().size(), 1);
        QCOMPARE(ui(Form1).TreeView1->selectedItems().first()->text(0), u"Уфа"_s);
    }
}

void MainWindowTest::showAllKeepsTheSelectedNode()
{
    narrowTo(u"Казань"_s);
    QCOMPARE(listedIdsAndNames(Form1), (QStringList{u"2|b"_s, u"4|d"_s}));
    // Triggering ToolButton5 lists all four records without clearing the Казань selection in the
    // tree.
    ui(Form1).ToolButton5->trigger();
    QCOMPARE(listedIdsAndNames(Form1), (QStringList{u"1|a"_s, u"2|b"_s, u"3|c"_s, u"4|d"_s}));
    QCOMPARE(ui(Form1).TreeView1->selectedItems().size(), 1);
    QCOMPARE(ui(Form1).TreeView1->selectedItems().first()->text(0), u"Казань"_s);
}

void MainWindowTest::toolbarShowsItsVisibleButtonsFromTheLeftEdge()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // The 41-pixel height is also used by clientAreaAndResizing to work out the list height.
    QToolBar *bar = ui(Form1).ToolBar1;
    QCOMPARE(bar->height(), 41);
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // The toolbar starts directly below the menu bar.
    QCOMPARE(bar->y(), ui(Form1).MainMenu1->height());
    // Six actions in order; the first three stay in the toolbar but are hidden.
    QCOMPARE(bar->actions(), (QList<QAction *>{ui(Form1).ToolButton1, ui(Form1).ToolButton2, ui(Form1).ToolButton3,
                                               ui(Form1).ToolButton4, ui(Form1).ToolButton5, ui(Form1).ToolButton6}));
    for (QAction *hidden : {ui(Form1).ToolButton1, ui(Form1).ToolButton2, ui(Form1).ToolButton3})
        QVERIFY(!bar->widgetForAction(hidden)->isVisible());
    // Each visible button is 77 wide and packed from x = 0, so they sit at 0, 77 and 154 with no
    // gap.
    int left = 0;
    const QStringList captions{u"Поиск"_s, u"Показать все"_s, u"Выход"_s};
    const QList<QAction *> shown{ui(Form1).ToolButton4, ui(Form1).ToolButton5, ui(Form1).ToolButton6};
    for (int index = 0; index < shown.size(); ++index) {
        QWidget *button = bar->widgetForAction(shown[index]);
        QVERIFY(button->isVisible());
        QCOMPARE(shown[index]->text(), captions[index]);
        QVERIFY(!shown[index]->icon().isNull());
        QCOMPARE(button->size(), QSize(77, 36));
        QCOMPARE(button->x(), left);
        left += 77;
    }
}

void MainWindowTest::menusAsTheWindowStarts()
{
    QStringList shown;
    // Only the top-level menus that are visible are collected.
    for (QAction *menu : ui(Form1).MainMenu1->actions()) {
        if (menu->isVisible())
            shown.append(menu->text());
    }
    QCOMPARE(shown, (QStringList{u"Файл"_s, u"Справка"_s}));
    // Five top-level menus in this order; only two of them are visible when the window starts.
    QCOMPARE(ui(Form1).MainMenu1->actions(),
             (QList<QAction *>{ui(Form1).N1->menuAction(), ui(Form1).EditMenu->menuAction(), ui(Form1).N2->menuAction(),
                               ui(Form1).N7->menuAction(), ui(Form1).N11->menuAction()}));
    // The N7 menu holds three commands, a separator, then the spreadsheet import.
    const QList<QAction *> records = ui(Form1).N7->actions();
    QCOMPARE(records.size(), 5);
    QCOMPARE(records.mid(0, 3), (QList<QAction *>{ui(Form1).N8, ui(Form1).N9, ui(Form1).N10}));
    QVERIFY(records[3]->isSeparator());
    QCOMPARE(records[4], ui(Form1).ImportFromSpreadsheet);
    // «Файл»: the catalogue's file commands (a new catalogue only in the
    // editing mode), the list saved and printed, then the end.
    QStringList file;
    // Each item is written as its text, a separator as a dash, and a hidden item gets the "
    // (скрыт)" suffix.
    for (QAction *item : ui(Form1).N1->actions())
        file.append(item->isSeparator() ? u"—"_s : item->text() + (item->isVisible() ? u""_s : u" (скрыт)"_s));
    QCOMPARE(file, (QStringList{u"Открыть каталог…"_s, u"Создать каталог… (скрыт)"_s, u"Сохранить копию каталога…"_s,
                                u"—"_s, u"Сохранить список как…"_s, u"Печать…"_s, u"—"_s, u"Выход"_s}));
    // The keys: two toolbar commands and the list's own commands; the menus
    // of the program's first design keep none.
    const QHash<QAction *, QKeySequence> keys{
        {ui(Form1).ToolButton4, QKeySequence(u"Ctrl+F"_s)},
        {ui(Form1).ToolButton5, QKeySequence(Qt::Key_F5)},
        {ui(Form1).CopyRow, QKeySequence(u"Ctrl+C"_s)},
        {ui(Form1).SaveListAs, QKeySequence(u"Ctrl+S"_s)},
        {ui(Form1).PrintList, QKeySequence(u"Ctrl+P"_s)},
        {Form1->findChild<QAction *>(u"OpenCatalogue"_s), QKeySequence(u"Ctrl+O"_s)}};
    // Every action in the window is checked. value gives an empty key sequence for an action not
    // in the table, so a shortcut on any unlisted action fails. No text may hold '&', so no
    // mnemonic markers are set.
    for (QAction *action : Form1->findChildren<QAction *>()) {
        QCOMPARE(action->shortcut(), keys.value(action));
        QVERIFY2(!action->text().contains(u'&'), qPrintable(action->text()));
    }
    // The images are shared with the hidden buttons the items stand for.
    QVERIFY(!ui(Form1).N10->icon().isNull());
    // N6, the menu's Выход, shares its image with ToolButton6.
    QVERIFY(!ui(Form1).N6->icon().isNull());
    QVERIFY(!Form1->windowIcon().isNull());
}

void MainWindowTest::clientAreaAndResizing()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    const int menuHeight = ui(Form1).MainMenu1->height();
    // Fixed start position; the height is the 505-pixel client area plus the menu bar.
    QCOMPARE(Form1->pos(), QPoint(192, 124));
    QCOMPARE(Form1->size(), QSize(1015, 505 + menuHeight));
    QCOMPARE(ui(Form1).StatusBar1->height(), 19);
    QVERIFY(ui(Form1).StatusBar1->currentMessage().isEmpty());
    // The tree is 225 × 445, and 1015 − 225 − 3 (splitter handle) = 787 gives the list width.
    QCOMPARE(ui(Form1).TreeView1->geometry(), QRect(0, 0, 225, 445));
    QCOMPARE(ui(Form1).TreeView1->indentation(), 19);
    QCOMPARE(ui(Form1).Splitter1->handleWidth(), 3);
    QCOMPARE(ui(Form1).ListView1->size(), QSize(787, 445));
    // In the tab order the list comes before the tree.
    QWidgetList order;
    // The focus chain is walked from the form all the way round back to it, and only the list and
    // the tree are kept, in the order met.
    for (QWidget *widget = Form1->nextInFocusChain(); widget != Form1; widget = widget->nextInFocusChain()) {
        if (widget == ui(Form1).ListView1 || widget == ui(Form1).TreeView1)
            order.append(widget);
    }
    QCOMPARE(order, (QWidgetList{ui(Form1).ListView1, ui(Form1).TreeView1}));

    Form1->resize(1200, 700);
    // QTRY waits for the layout to follow the resize. The tree keeps 225, so the list takes all
    // the growth: 1200 − 225 − 3 = 972.
    QTRY_COMPARE(ui(Form1).ListView1->width(), 1200 - 225 - 3);
    QCOMPARE(ui(Form1).TreeView1->width(), 225);
    // 700 minus the menu bar, the 41-pixel toolbar and the 19-pixel status bar.
    QCOMPARE(ui(Form1).ListView1->height(), 700 - menuHeight - 41 - 19);
}

void MainWindowTest::exitEndsTheRunWithStatusZero_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("toolbar") << u"ToolButton6"_s;
    QTest::newRow("menu") << u"N6"_s;
}

void MainWindowTest::exitEndsTheRunWithStatusZero()
{
    QFETCH(QString, command);
    // All five forms are open, so the command must end the run while other windows are still
    // showing.
    for (QWidget *form : QList<QWidget *>{Form1, Form2, Form3, Form4, Form5})
        form->show();
    auto *action = Form1->findChild<QAction *>(command);
    QVERIFY(action != nullptr);
    // Posted with a zero delay so that trigger runs inside the event loop that exec starts below.
    QTimer::singleShot(0, action, &QAction::trigger);
    QTimer failsafe;
    failsafe.setSingleShot(true);
    // If the command never ends the loop, the failsafe ends it after 10 s with status 7, and the
    // comparison below fails instead of the test hanging.
    connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    failsafe.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    // The failsafe still running shows that the loop was ended by the command and not by the
    // timeout.
    QVERIFY(failsafe.isActive());
    // Nothing was asked to close.
    QVERIFY(Form1->isVisible());
    QVERIFY(Form5->isVisible());
}

void MainWindowTest::aboutWindow()
{
    QVERIFY(!Form5->isVisible());
    // N12 opens the about window, Form5.
    ui(Form1).N12->trigger();
    QVERIFY(Form5->isVisible());
    // Its frame: tst_toolwindows.
    QCOMPARE(ui(Form5).Label1->text(), u"БД \"Тармелон\" v.1.0"_s);
    QCOMPARE(ui(Form5).Label1->geometry(), QRect(8, 8, 170, 18));
    QVERIFY(ui(Form5).Label2->text().contains(u"2026"_s));
    QVERIFY(ui(Form5).Label2->wordWrap());
    QCOMPARE(ui(Form5).Label2->geometry(), QRect(8, 32, 268, 36));
    QCOMPARE(ui(Form5).Button1->text(), u"ОК"_s);
    QCOMPARE(ui(Form5).Button1->geometry(), QRect(96, 80, 89, 41));
    // Pressing ОК hides the window.
    QTest::mouseClick(ui(Form5).Button1, Qt::LeftButton);
    QVERIFY(!Form5->isVisible());
}

void MainWindowTest::aboutWindowShownAgainStaysWhereItWasLeft()
{
    ui(Form1).N12->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(Form5));
    // The pointer is kept so the test can show that showing the window again reuses the same
    // object.
    TForm5 *shown = Form5;
    Form5->move(300, 320);
    // Shown while open: the same window, only brought to the front.
    ui(Form1).N12->trigger();
    QVERIFY(Form5 == shown && Form5->isVisible());
    QCOMPARE(Form5->pos(), QPoint(300, 320));
    // After close and a third trigger, the window reappears at the position it was moved to.
    Form5->close();
    QVERIFY(!Form5->isVisible());
    ui(Form1).N12->trigger();
    QVERIFY(Form5->isVisible());
    QCOMPARE(Form5->pos(), QPoint(300, 320));
    QCOMPARE(ui(Form5).Label1->text(), u"БД \"Тармелон\" v.1.0"_s);
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
