// What a screen reader finds in the windows: a name for every control, labels
// tied to their fields, a current cell in the list whenever it has rows, and a
// Tab key that leaves the list. The screen-reader session over AT-SPI itself
// (tests/screenreader) needs an X server and runs in the full test run only.
#include "core/ProgramFolder.h"
#include "support/Catalogue.h"
#include "support/DialogRecorder.h"
#include "ui/Forms.h"
#include "ui/ResultListModel.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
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
    void tabLeavesTheList();

private:
    std::unique_ptr<WorkingFolder> m_folder;
    std::unique_ptr<DialogRecorder> m_dialogs;
};

void AccessibilityTest::init()
{
    m_folder = std::make_unique<WorkingFolder>();
    tarmelon::setProgramFolder(m_folder->path());
    for (const QString &name : {u"diaspor.txt"_s}) {
        QFile list(m_folder->filePath(name));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("\xC0\xF0\xEC\xFF\xED\xE5\r\n\xD2\xE0\xF2\xE0\xF0\xFB\r\n"); // "Армяне", "Татары"
    }
    {
        CatalogueFile file(m_folder->filePath(u"database.db"_s));
        file.createOrgTable();
        file.insert({u"Армянская община"_s, u"Общество"_s, u"Акопян"_s, u"Москва"_s, u"Тверская, 1"_s, u"Армяне"_s});
        file.insert({u"Татарский центр"_s, u"Центр"_s, u"Галиев"_s, u"Казань"_s, u"Баумана, 2"_s, u"Татары"_s});
        file.insert({u"Дом дружбы"_s, u"Общество"_s, u"Иванов"_s, u"Казань"_s, u"Пушкина, 3"_s, u"Татары"_s});
        file.exec("create table city(id integer primary key autoincrement, name varchar(128));"
                  "insert into city(name) values ('Казань'), ('Москва');");
    }
    m_dialogs = std::make_unique<DialogRecorder>();
    QVERIFY(createForms());
    QVERIFY2(m_dialogs->boxes.isEmpty(), qPrintable(m_dialogs->lines().join(u'\n')));
}

void AccessibilityTest::cleanup()
{
    destroyForms();
    m_dialogs.reset();
    tarmelon::setProgramFolder({});
    m_folder.reset();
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
        if (action->isSeparator() || action->objectName().isEmpty()
            || action->objectName().startsWith(u"qt_"_s))
            continue;
        if (action->text().isEmpty())
            silent.append(action->objectName());
    }
    for (QMenu *menu : Form1->MainMenu1->findChildren<QMenu *>())
        if (!menu->objectName().isEmpty() && menu->title().isEmpty())
            silent.append(menu->objectName());
    QVERIFY2(silent.isEmpty(), qPrintable(u"without a text: "_s + silent.join(u", "_s)));
    for (QAction *action : Form1->ToolBar1->actions()) {
        if (action->isSeparator())
            continue;
        QWidget *button = Form1->ToolBar1->widgetForAction(action);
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

// The reference editor's list, filled each time the window is opened.
void AccessibilityTest::theReferenceListKeepsACurrentCell()
{
    for (int turn = 0; turn < 2; ++turn) {
        Form1->N3->trigger();
        QVERIFY(Form2->isVisible());
        QCOMPARE(Form2->ListView1->rowCount(), 2);
        QCOMPARE(Form2->ListView1->currentIndex(), Form2->ListView1->model()->index(0, 0));
        QVERIFY(Form2->ListView1->selectedItems().isEmpty());
        QCOMPARE(Form2->ListView1->accessibleName(), u"Города"_s);
        Form2->hide();
    }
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
    Form1->ListView1->setFocus(Qt::TabFocusReason);
    QVERIFY(Form1->ListView1->hasFocus());

    switch (step) {
    case 1:
        Form1->ToolButton5->trigger();
        break;
    case 2:
        Form4->Edit1->setText(u"Каз"_s);
        Form4->RadioButton4->setChecked(true);
        Form4->SpeedButton1->click();
        break;
    case 3:
        Form4->ComboBox1->setCurrentIndex(0);
        Form4->SpeedButton2->click();
        break;
    default:
        break;
    }
    QCOMPARE(Form1->resultList()->rowCount(), rows);
    QCOMPARE(Form1->ListView1->currentIndex(), Form1->resultList()->index(0, 0));
    QCOMPARE(Form1->selectedRow(), -1);

    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(Form1->ListView1);
    QVERIFY(list != nullptr);
    QAccessibleInterface *cell = list->focusChild();
    QVERIFY(cell != nullptr);
    QCOMPARE(cell->text(QAccessible::Name), Form1->resultList()->cellText(0, 0));

    // Emptied, the list has no cell to offer; filled again, it has.
    Form4->Edit1->setText(u"нет такой"_s);
    Form4->SpeedButton1->click();
    QCOMPARE(Form1->resultList()->rowCount(), 0);
    QVERIFY(!Form1->ListView1->currentIndex().isValid());
    Form1->ToolButton5->trigger();
    QCOMPARE(Form1->ListView1->currentIndex(), Form1->resultList()->index(0, 0));
}

// From the list, Tab goes on to the next control, as from any other; the arrow
// keys still move through the rows. (The reference editor's list is its only
// control while browsing, and is disabled while a name is typed.)
void AccessibilityTest::tabLeavesTheList()
{
    Form1->show();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->ListView1->setFocus(Qt::TabFocusReason);
    QVERIFY(Form1->ListView1->hasFocus());
    QTest::keyClick(Form1->ListView1, Qt::Key_Tab);
    QVERIFY(Form1->TreeView1->hasFocus());
    QTest::keyClick(Form1->TreeView1, Qt::Key_Tab);
    QVERIFY(Form1->ListView1->hasFocus());
    QCOMPARE(Form1->ListView1->currentIndex().row(), 0);
    QTest::keyClick(Form1->ListView1, Qt::Key_Down);
    QCOMPARE(Form1->ListView1->currentIndex().row(), 1);
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
