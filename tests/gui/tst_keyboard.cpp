// SPDX-License-Identifier: GPL-3.0-or-later
// Every command a person uses, from the keyboard alone: the keys of the main
// window, the search window and the about window, each doing what its mouse
// counterpart does, and a window shown by a command taking the keys at once.
#include "support/core/StatementLog.h"
#include "support/gui/Controls.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/Typing.h"
#include "support/gui/WindowTest.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The widget that has the keyboard: the focus widget of the active window.
QWidget *keyboardOwner()
{
    // Null while no window of the program is active. A check then fails instead of matching a
    // widget that only kept its focus in an inactive window.
    return QApplication::activeWindow() != nullptr ? QApplication::focusWidget() : nullptr;
}

} // namespace

// Each test starts the program with three records and three nationalities. Most of them bring the
// main window forward first, so keys reach it as a person's would.
class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ctrlFOpensTheSearchWindowWithTheKeyboardInIt();
    void f5ListsEveryRecord();
    void enterInTheSearchTextSearches_data();
    void enterInTheSearchTextSearches();
    void enterOnTheClosedNationalityListShows_data();
    void enterOnTheClosedNationalityListShows();
    void enterInTheOpenNationalityListOnlyPicks();
    void escapeInTheOpenNationalityListClosesTheListOnly();
    void enterOnATreeNodeNarrowsAsAClickDoes_data();
    void enterOnATreeNodeNarrowsAsAClickDoes();
    void escapeHidesTheSearchAndAboutWindows_data();
    void escapeHidesTheSearchAndAboutWindows();
    void enterOnTheAboutWindowsButtonClosesIt_data();
    void enterOnTheAboutWindowsButtonClosesIt();
    void aWholeSearchByKeys();

private:
    std::unique_ptr<WindowTest> m_windows;

    void showMainWindow();
};

void KeyboardTest::init()
{
    m_windows = std::make_unique<WindowTest>();
    // Both lists get the same order: армяне, татары, греки. So one Down on the closed list reaches
    // татары, and two in the open list reach греки.
    const QStringList nationalities{u"армяне"_s, u"татары"_s, u"греки"_s};
    m_windows->writeWorkingList(nationalities);
    m_windows->writeProgramList(nationalities);
    // Two records share the city Орёл and the type Клуб, so narrowing by city, by type and by the
    // text «орел» each has a distinct expected result.
    m_windows->writeCatalogue({
        {u"Союз армян"_s, u"Общество"_s, u"Петров"_s, u"Орёл"_s, u"ул. Мира, 1"_s, u"армяне"_s},
        {u"Центр"_s, u"Клуб"_s, u"Иванов"_s, u"Казань"_s, u"ул. Баумана, 2"_s, u"татары"_s},
        {u"Дом дружбы"_s, u"Клуб"_s, u"Сидоров"_s, u"Орёл"_s, u"пр. Октября, 3"_s, u"греки"_s},
    });
    QVERIFY(m_windows->start());
}

void KeyboardTest::cleanup()
{
    // Boxes are read before reset, since dialogs belongs to m_windows, and checked after, so a
    // failure still tears the program down.
    const QStringList boxes = m_windows->dialogs.lines();
    m_windows.reset();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
}

void KeyboardTest::showMainWindow()
{
    // Keys go to the active window, so each test waits until the main window has become active.
    Form1->show();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void KeyboardTest::ctrlFOpensTheSearchWindowWithTheKeyboardInIt()
{
    showMainWindow();
    QTest::keyClick(ui(Form1).ListView1, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(Form4->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Form4));
    QCOMPARE(keyboardOwner(), ui(Form4).Edit1);
    // Again while it is open and the keyboard was elsewhere in it: back in
    // the text, which is selected, so that typing starts a new fragment.
    typeText(ui(Form4).Edit1, u"дом"_s);
    // The keyboard is moved to a radio button and the main window is activated. The second Ctrl+F
    // then finds the search window already open, with its focus elsewhere.
    ui(Form4).RadioButton3->setFocus();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QTest::keyClick(ui(Form1).TreeView1, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(QTest::qWaitForWindowActive(Form4));
    QCOMPARE(keyboardOwner(), ui(Form4).Edit1);
    QCOMPARE(ui(Form4).Edit1->selectedText(), u"дом"_s);
    // Reopening the window must not reset the search column.
    QVERIFY(ui(Form4).RadioButton1->isChecked()); // nothing else changed
}

void KeyboardTest::f5ListsEveryRecord()
{
    showMainWindow();
    // The list is narrowed to one record first, so F5's full list is a visible change.
    Form1->ClearResults();
    Form1->ExecSql("select * from org where id=2;", 0);
    QCOMPARE(listedNames(Form1), QStringList{u"Центр"_s});
    // Logs only the statements run from here on; F5 must run exactly one, the full select.
    StatementLog log(Form1->Db.handle());
    QTest::keyClick(ui(Form1).ListView1, Qt::Key_F5);
    QCOMPARE(listedNames(Form1), (QStringList{u"Союз армян"_s, u"Центр"_s, u"Дом дружбы"_s}));
    QCOMPARE(log.statements, QStringList{u"select * from org;"_s});
}

void KeyboardTest::enterInTheSearchTextSearches_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void KeyboardTest::enterInTheSearchTextSearches()
{
    QFETCH(int, key);
    showMainWindow();
    Form1->ToolButton4Click();
    typeText(ui(Form4).Edit1, u"дом"_s);
    StatementLog log(Form1->Db.handle());
    // Key_Enter is the keypad key and is sent with KeypadModifier, as a real keypad sends it;
    // Return is sent without.
    QTest::keyClick(ui(Form4).Edit1, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(listedNames(Form1), QStringList{u"Дом дружбы"_s});
    QCOMPARE(log.statements, QStringList{u"select * from org where name like '%дом%';"_s});
    // Searching leaves the search window open for the next search.
    QVERIFY(Form4->isVisible());
}

void KeyboardTest::enterOnTheClosedNationalityListShows_data()
{
    // The same two keys, Return and keypad Enter.
    enterInTheSearchTextSearches_data();
}

void KeyboardTest::enterOnTheClosedNationalityListShows()
{
    QFETCH(int, key);
    showMainWindow();
    Form1->ToolButton4Click();
    ui(Form4).ComboBox1->setFocus();
    // On the closed list, Down moves the current item from армяне to татары without opening the
    // list.
    QTest::keyClick(ui(Form4).ComboBox1, Qt::Key_Down); // the closed list picks the next item
    QCOMPARE(ui(Form4).ComboBox1->currentText(), u"татары"_s);
    StatementLog log(Form1->Db.handle());
    QTest::keyClick(ui(Form4).ComboBox1, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(listedNames(Form1), QStringList{u"Центр"_s});
    QCOMPARE(log.statements, QStringList{u"select * from org where etn='татары';"_s});
}

// Enter in the open list picks an item and closes the list, as it always did;
// the person then looks at the pick before showing.
void KeyboardTest::enterInTheOpenNationalityListOnlyPicks()
{
    showMainWindow();
    Form1->ToolButton4Click();
    QVERIFY(QTest::qWaitForWindowActive(Form4));
    QComboBox *list = ui(Form4).ComboBox1;
    list->setFocus();
    // The popup is opened directly, so the Downs and Return go to its view, not to the closed
    // combo box.
    list->showPopup();
    QTRY_VERIFY(list->view()->isVisible());
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Down);
    StatementLog log(Form1->Db.handle());
    QTest::keyClick(list->view(), Qt::Key_Return);
    QTRY_VERIFY(!list->view()->isVisible());
    QCOMPARE(list->currentText(), u"греки"_s);
    // An empty log shows that picking in the open list runs no search.
    QCOMPARE(log.statements, QStringList{});
}

// Escape in the open list closes the list alone; the next one hides the window.
void KeyboardTest::escapeInTheOpenNationalityListClosesTheListOnly()
{
    showMainWindow();
    Form1->ToolButton4Click();
    QVERIFY(QTest::qWaitForWindowActive(Form4));
    QComboBox *list = ui(Form4).ComboBox1;
    list->setFocus();
    // F4 opens the list's popup from the keyboard.
    QTest::keyClick(list, Qt::Key_F4);
    QTRY_VERIFY(list->view()->isVisible());
    // While the popup is open, the focus widget is its view, so this Escape reaches the list and
    // not the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!list->view()->isVisible());
    QVERIFY(Form4->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!Form4->isVisible());
}

void KeyboardTest::enterOnATreeNodeNarrowsAsAClickDoes_data()
{
    // Keys sent after Home on the tree. «Down» is sent as Down and any other entry as Right.
    QTest::addColumn<QStringList>("keys"); // from the tree's first node
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("found");
    // The first node is the city Орёл; its two records are found.
    QTest::newRow("city") << QStringList{} << u"Орёл"_s << QStringList{u"Союз армян"_s, u"Дом дружбы"_s};
    // Right expands Орёл, and the two Downs reach its child «Клуб».
    QTest::newRow("type under its city") << QStringList{u"Right"_s, u"Down"_s, u"Down"_s} << u"Клуб"_s
                                         << QStringList{u"Дом дружбы"_s};
    QTest::newRow("next city") << QStringList{u"Down"_s} << u"Казань"_s << QStringList{u"Центр"_s};
}

void KeyboardTest::enterOnATreeNodeNarrowsAsAClickDoes()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, node);
    QFETCH(QStringList, found);
    showMainWindow();
    QTreeWidget *tree = ui(Form1).TreeView1;
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Home);
    for (const QString &key : keys)
        QTest::keyClick(tree, key == u"Down"_s ? Qt::Key_Down : Qt::Key_Right);
    QCOMPARE(tree->currentItem()->text(0), node);

    StatementLog byKey(Form1->Db.handle());
    QTest::keyClick(tree, Qt::Key_Return);
    const QStringList keyStatements = byKey.statements;
    QCOMPARE(listedNames(Form1), found);
    QVERIFY(tree->currentItem()->isSelected());

    // The same node clicked: the same statement, the same records.
    Form1->ToolButton5Click();
    StatementLog byClick(Form1->Db.handle());
    // Clicks the centre of the node's rectangle, the same node the keys reached.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->currentItem()).center());
    QCOMPARE(keyStatements, byClick.statements);
    QCOMPARE(listedNames(Form1), found);
}

void KeyboardTest::escapeHidesTheSearchAndAboutWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("search window, from the text") << u"Edit1"_s;
    QTest::newRow("search window, from the nationality list") << u"ComboBox1"_s;
    QTest::newRow("search window, from a radio button") << u"RadioButton3"_s;
    QTest::newRow("about window") << u"Button1"_s;
}

void KeyboardTest::escapeHidesTheSearchAndAboutWindows()
{
    QFETCH(QString, window);
    showMainWindow();
    // Button1 is the about window's button; the other rows name controls of the search window.
    QWidget *shown = window == u"Button1"_s ? static_cast<QWidget *>(Form5) : Form4;
    if (shown == Form5)
        ui(Form1).N12->trigger();
    else
        ui(Form1).ToolButton4->trigger();
    QVERIFY(QTest::qWaitForWindowActive(shown));
    // The control is looked up by its object name, which is what the data row holds.
    auto *control = shown->findChild<QWidget *>(window);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Escape);
    QVERIFY(!shown->isVisible());
    QVERIFY(Form1->isVisible());
    // The keyboard goes back to the main window, window manager or not.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void KeyboardTest::enterOnTheAboutWindowsButtonClosesIt_data()
{
    enterInTheSearchTextSearches_data();
}

void KeyboardTest::enterOnTheAboutWindowsButtonClosesIt()
{
    QFETCH(int, key);
    showMainWindow();
    ui(Form1).N12->trigger();
    QVERIFY(QTest::qWaitForWindowActive(Form5));
    // The about window opens with its button holding the keyboard, so Enter closes it at once.
    QCOMPARE(keyboardOwner(), ui(Form5).Button1);
    QTest::keyClick(ui(Form5).Button1, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(!Form5->isVisible());
}

// What a person without a mouse does: open the search, type, search, look at
// the list, narrow by a nationality, close the search.
void KeyboardTest::aWholeSearchByKeys()
{
    showMainWindow();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(QTest::qWaitForWindowActive(Form4));
    // «орел» typed with «е» must find the records of the city Орёл.
    typeText(keyboardOwner(), u"орел"_s);          // ё written without its dots
    QTest::keyClick(keyboardOwner(), Qt::Key_Tab); // to the search column
    QCOMPARE(keyboardOwner(), ui(Form4).RadioButton1);
    // Three Downs move the check from the first radio button to the fourth. The results show it
    // searches by city.
    QTest::keyClick(keyboardOwner(), Qt::Key_Down);
    QTest::keyClick(keyboardOwner(), Qt::Key_Down);
    QTest::keyClick(keyboardOwner(), Qt::Key_Down);
    QVERIFY(ui(Form4).RadioButton4->isChecked());
    // Shift+Tab goes back to the text, so Return there searches with the column just chosen.
    QTest::keyClick(keyboardOwner(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(keyboardOwner(), ui(Form4).Edit1);
    QTest::keyClick(keyboardOwner(), Qt::Key_Return);
    QCOMPARE(listedNames(Form1), (QStringList{u"Союз армян"_s, u"Дом дружбы"_s}));
    // Escape from the text hides the search window, ending the sequence with no mouse used.
    QTest::keyClick(keyboardOwner(), Qt::Key_Escape);
    QVERIFY(!Form4->isVisible());
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
