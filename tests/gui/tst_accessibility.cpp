// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the windows: a name for every control, labels
// tied to their fields, a current cell in the list whenever it has the focus,
// nodes that say what they are, drop-down lists named by their captions, and a
// Tab key that leaves the list. What a screen reader is told as the person
// moves is in tst_screenreaderevents; the session over AT-SPI itself
// (tests/screenreader) needs an X server and runs in the full test run only.
#include "support/gui/Controls.h"
#include "support/gui/WindowTest.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QWidget *formNamed(const QString &name)
{
    for (QWidget *form : std::initializer_list<QWidget *>{Form1, Form2, Form3, Form4, Form5})
        if (form != nullptr && form->objectName() == name)
            return form;
    return nullptr;
}

QString accessibleName(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

// The texts that label a control for a screen reader: a label whose buddy it
// is, or the title of the group box it sits in.
QStringList labelsOf(QWidget *control)
{
    QStringList texts;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    if (iface == nullptr)
        return texts;
    const auto relations = iface->relations(QAccessible::Label);
    for (const auto &relation : relations)
        texts.append(relation.first->text(QAccessible::Name));
    return texts;
}

// The widgets a person works with, as the form made them: buttons, fields,
// lists and trees. Qt's own inner widgets (a combo box's popup list, a view's
// headers and scroll bars) carry no name of the form.
QList<QWidget *> controlsOf(QWidget *form)
{
    QList<QWidget *> controls;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_"_s))
            continue;
        if (qobject_cast<QHeaderView *>(widget) != nullptr)
            continue;
        if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)
            || qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractItemView *>(widget))
            controls.append(widget);
    }
    return controls;
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyControlHasAName_data();
    void everyControlHasAName();
    void fieldsAreNamedByTheirLabels_data();
    void fieldsAreNamedByTheirLabels();
    void everyCommandHasAText();
    void theListKeepsACurrentCell_data();
    void theListKeepsACurrentCell();
    void theReferenceListKeepsACurrentCell();
    void treeNodesSayWhatTheyAre();
    void dropDownListsAreNamedByTheirCaptions_data();
    void dropDownListsAreNamedByTheirCaptions();
    void tabLeavesTheList();

private:
    std::unique_ptr<WindowTest> m_windows;
};

void AccessibilityTest::init()
{
    m_windows = std::make_unique<WindowTest>();
    const QStringList nationalities{u"Армяне"_s, u"Татары"_s};
    m_windows->writeWorkingList(nationalities);
    m_windows->writeProgramList(nationalities);
    m_windows->writeCatalogue(
        {
            {u"Армянская община"_s, u"Общество"_s, u"Акопян"_s, u"Москва"_s, u"Тверская, 1"_s, u"Армяне"_s},
            {u"Татарский центр"_s, u"Центр"_s, u"Галиев"_s, u"Казань"_s, u"Баумана, 2"_s, u"Татары"_s},
            {u"Дом дружбы"_s, u"Общество"_s, u"Иванов"_s, u"Казань"_s, u"Пушкина, 3"_s, u"Татары"_s},
        },
        "create table city(id integer primary key autoincrement, name varchar(128));"
        "insert into city(name) values ('Казань'), ('Москва');");
    QVERIFY(m_windows->start());
    QVERIFY2(m_windows->dialogs.boxes.isEmpty(), qPrintable(m_windows->dialogs.lines().join(u'\n')));
}

void AccessibilityTest::cleanup()
{
    m_windows.reset();
}

void AccessibilityTest::everyControlHasAName_data()
{
    QTest::addColumn<QString>("form");
    for (const char *form : {"TForm1", "TForm2", "TForm3", "TForm4", "TForm5"})
        QTest::newRow(form) << QString::fromLatin1(form);
}

// A field's name is what its label says; a button's, its text; a list or a
// tree has no text of its own and needs a name given to it.
void AccessibilityTest::everyControlHasAName()
{
    QFETCH(QString, form);
    QWidget *window = formNamed(form);
    QVERIFY(window != nullptr);
    QStringList nameless;
    for (QWidget *control : controlsOf(window)) {
        const bool labelled = !labelsOf(control).join(QString()).isEmpty();
        if (accessibleName(control).isEmpty() && !labelled)
            nameless.append(control->objectName());
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(u"without a name: "_s + nameless.join(u", "_s)));
}

void AccessibilityTest::fieldsAreNamedByTheirLabels_data()
{
    everyControlHasAName_data();
}

// Every text field and drop-down list is the buddy of a label, which names it
// to a screen reader and takes the focus to it by its shortcut; only a field
// alone in a titled group box is named by the title instead.
void AccessibilityTest::fieldsAreNamedByTheirLabels()
{
    QFETCH(QString, form);
    QWidget *window = formNamed(form);
    QVERIFY(window != nullptr);
    QStringList unlabelled;
    for (QWidget *control : controlsOf(window)) {
        if (!qobject_cast<QLineEdit *>(control) && !qobject_cast<QComboBox *>(control))
            continue;
        bool hasBuddyLabel = false;
        for (QLabel *label : window->findChildren<QLabel *>())
            hasBuddyLabel = hasBuddyLabel || (label->buddy() == control && !label->text().isEmpty());
        const auto *group = qobject_cast<QGroupBox *>(control->parentWidget());
        const bool aloneInTitledGroup = group != nullptr && !group->title().isEmpty()
                                        && group->findChildren<QLineEdit *>().size()
                                                   + group->findChildren<QComboBox *>().size()
                                               == 1;
        if (!hasBuddyLabel && !aloneInTitledGroup)
            unlabelled.append(control->objectName());
    }
    QVERIFY2(unlabelled.isEmpty(), qPrintable(u"no label names "_s + unlabelled.join(u", "_s)));
    // And no label names nothing: each one that introduces a field has it as buddy.
    QStringList idle;
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->text().endsWith(u':') && label->buddy() == nullptr)
            idle.append(label->objectName());
    QVERIFY2(idle.isEmpty(), qPrintable(u"labels without a buddy: "_s + idle.join(u", "_s)));
}

// Toolbar buttons and menu items are read by their texts, the hidden ones too,
// should they ever be shown.
void AccessibilityTest::everyCommandHasAText()
{
    QStringList silent;
    const auto actions = Form1->findChildren<QAction *>();
    QVERIFY(!actions.isEmpty());
    for (QAction *action : actions) {
        if (action->isSeparator() || action->objectName().isEmpty() || action->objectName().startsWith(u"qt_"_s))
            continue;
        if (action->text().isEmpty())
            silent.append(action->objectName());
    }
    for (QMenu *menu : ui(Form1).MainMenu1->findChildren<QMenu *>())
        if (!menu->objectName().isEmpty() && menu->title().isEmpty())
            silent.append(menu->objectName());
    QVERIFY2(silent.isEmpty(), qPrintable(u"without a text: "_s + silent.join(u", "_s)));
    for (QAction *action : ui(Form1).ToolBar1->actions()) {
        if (action->isSeparator())
            continue;
        QWidget *button = ui(Form1).ToolBar1->widgetForAction(action);
        QVERIFY(button != nullptr);
        QCOMPARE(accessibleName(button), action->text());
    }
}

void AccessibilityTest::theListKeepsACurrentCell_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("rows");
    QTest::newRow("start-up") << 0 << 3;
    QTest::newRow("show all") << 1 << 3;
    QTest::newRow("search") << 2 << 2;
    QTest::newRow("nationality") << 3 << 1;
}

// The reference editor's list, filled each time the window is opened: its
// first cell is current once the list has the focus.
void AccessibilityTest::theReferenceListKeepsACurrentCell()
{
    for (int turn = 0; turn < 2; ++turn) {
        ui(Form1).N3->trigger();
        QVERIFY(Form2->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        QCOMPARE(ui(Form2).ListView1->rowCount(), 2);
        ui(Form2).ListView1->setFocus(Qt::TabFocusReason);
        QCOMPARE(ui(Form2).ListView1->currentIndex(), ui(Form2).ListView1->model()->index(0, 0));
        QVERIFY(ui(Form2).ListView1->selectedItems().isEmpty());
        QCOMPARE(ui(Form2).ListView1->accessibleName(), u"Города"_s);
        QVERIFY(Form2->close());
    }
}

// Nothing but the name says which level a node is on, so each says it; a
// node without text still has a name to be read by.
void AccessibilityTest::treeNodesSayWhatTheyAre()
{
    CatalogueFile(m_windows->cataloguePath()).exec("insert into org(name, city, type) values('x','Уфа','');");
    Form1->FillTree();
    QTreeWidget *tree = ui(Form1).TreeView1;
    const auto read = [](QTreeWidgetItem *node) {
        return node->data(0, Qt::AccessibleTextRole).toString() + u'|'
               + node->data(0, Qt::AccessibleDescriptionRole).toString() + u'|' + node->text(0);
    };
    QTreeWidgetItem *kazan = tree->findItems(u"Казань"_s, Qt::MatchExactly).first();
    QTreeWidgetItem *ufa = tree->findItems(u"Уфа"_s, Qt::MatchExactly).first();
    QCOMPARE(read(kazan), u"Казань|город|Казань"_s);
    QCOMPARE(read(kazan->child(0)), u"Центр|тип организации, город Казань|Центр"_s);
    QCOMPARE(read(ufa->child(0)), u"(пусто)|тип организации, город Уфа|"_s);
    // What the tree's accessibility reads for a node: the same.
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    tree->expandAll();
    QAccessibleInterface *treeFace = QAccessible::queryAccessibleInterface(tree);
    QStringList cells;
    for (int row = 0; row < treeFace->tableInterface()->rowCount(); ++row) {
        QAccessibleInterface *cell = treeFace->tableInterface()->cellAt(row, 0);
        if (cell != nullptr && cell->role() == QAccessible::TreeItem)
            cells.append(cell->text(QAccessible::Name) + u'|' + cell->text(QAccessible::Description));
    }
    QVERIFY2(cells.contains(u"(пусто)|тип организации, город Уфа"_s), qPrintable(cells.join(u'\n')));
    QVERIFY2(cells.contains(u"Москва|город"_s), qPrintable(cells.join(u'\n')));
}

// The search window's list is named by its group's caption, the record
// editor's by its label; both say their current item as their value and text.
void AccessibilityTest::dropDownListsAreNamedByTheirCaptions_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::newRow("search window") << u"TForm4"_s << u"Показать диаспоры:"_s;
    QTest::newRow("record editor") << u"TForm3"_s << u"Народность:"_s;
}

void AccessibilityTest::dropDownListsAreNamedByTheirCaptions()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    auto *list = formNamed(form)->findChild<QComboBox *>(u"ComboBox1"_s);
    QVERIFY(list != nullptr);
    list->setCurrentIndex(1);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list);
    QVERIFY(face != nullptr);
    QCOMPARE(face->role(), QAccessible::ComboBox);
    QCOMPARE(face->text(QAccessible::Name), name);
    QCOMPARE(face->text(QAccessible::Value), u"Татары"_s);
    QAccessibleTextInterface *text = face->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(0, text->characterCount()), u"Татары"_s);
    QCOMPARE(face->childCount(), 1);
    QCOMPARE(face->child(0)->object(), list->view());
    QCOMPARE(face->indexOfChild(face->child(0)), 0);
    // Its press opens and closes the list, as Qt's own drop-down list's does.
    QAccessibleActionInterface *actions = face->actionInterface();
    QVERIFY(actions != nullptr && actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    formNamed(form)->show();
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(list->view()->isVisible());
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(!list->view()->isVisible());
}

// A screen reader asks the list, when it takes the focus, which cell is
// current, and reads that cell. The view makes one only the first time it
// takes the focus; after the list is emptied and refilled it would have none.
// The current cell is no selection: no row is marked by it.
void AccessibilityTest::theListKeepsACurrentCell()
{
    QFETCH(int, step);
    QFETCH(int, rows);
    Form1->show();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    ui(Form1).ListView1->setFocus(Qt::TabFocusReason);
    QVERIFY(ui(Form1).ListView1->hasFocus());

    switch (step) {
    case 1:
        ui(Form1).ToolButton5->trigger();
        break;
    case 2:
        ui(Form4).Edit1->setText(u"Каз"_s);
        ui(Form4).RadioButton4->setChecked(true);
        ui(Form4).SpeedButton1->click();
        break;
    case 3:
        ui(Form4).ComboBox1->setCurrentIndex(0);
        ui(Form4).SpeedButton2->click();
        break;
    default:
        break;
    }
    QCOMPARE(Form1->resultList()->rowCount(), rows);
    QCOMPARE(ui(Form1).ListView1->currentIndex(), Form1->resultList()->index(0, 0));
    QCOMPARE(Form1->selectedRow(), -1);

    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(ui(Form1).ListView1);
    QVERIFY(list != nullptr);
    QAccessibleInterface *cell = list->focusChild();
    QVERIFY(cell != nullptr);
    QCOMPARE(cell->text(QAccessible::Name), Form1->resultList()->cellText(0, 0));

    // Emptied, the list has no cell to offer; filled again, it has.
    ui(Form4).Edit1->setText(u"нет такой"_s);
    ui(Form4).SpeedButton1->click();
    QCOMPARE(Form1->resultList()->rowCount(), 0);
    QVERIFY(!ui(Form1).ListView1->currentIndex().isValid());
    ui(Form1).ToolButton5->trigger();
    QCOMPARE(ui(Form1).ListView1->currentIndex(), Form1->resultList()->index(0, 0));
}

// From the list, Tab goes on to the next control, as from any other; the arrow
// keys still move through the rows. (The reference editor's list is its only
// control while browsing, and is disabled while a name is typed.)
void AccessibilityTest::tabLeavesTheList()
{
    Form1->show();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    ui(Form1).ListView1->setFocus(Qt::TabFocusReason);
    QVERIFY(ui(Form1).ListView1->hasFocus());
    QTest::keyClick(ui(Form1).ListView1, Qt::Key_Tab);
    QVERIFY(ui(Form1).TreeView1->hasFocus());
    QTest::keyClick(ui(Form1).TreeView1, Qt::Key_Tab);
    QVERIFY(ui(Form1).ListView1->hasFocus());
    QCOMPARE(ui(Form1).ListView1->currentIndex().row(), 0);
    QTest::keyClick(ui(Form1).ListView1, Qt::Key_Down);
    QCOMPARE(ui(Form1).ListView1->currentIndex().row(), 1);
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
