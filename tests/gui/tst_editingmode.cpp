// SPDX-License-Identifier: GPL-3.0-or-later
// The editing mode, asked for with --edit: the commands that are otherwise
// hidden, shown with their keys; the editors as a person uses them from the
// keyboard; «Тип:» and «Город:» completed from the catalogue; the record just
// stored selected in the list. Without the mode nothing of it shows.
#include "support/core/StatementLog.h"
#include "support/gui/Controls.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/Typing.h"
#include "support/gui/WindowTest.h"
#include "ui/accessibility/ReportList.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/windows/EditingMode.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit3.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Collects the texts of the toolbar actions that are visible, in toolbar order, so a data row
// compares only what the mode shows; hidden actions are skipped rather than listed as empty.
QStringList shownToolbar()
{
    QStringList texts;
    for (QAction *action : ui(Form1).ToolBar1->actions()) {
        if (action->isVisible())
            texts.append(action->text());
    }
    return texts;
}

// Does the same for the top-level entries of the main menu, giving the menu titles in their bar
// order.
QStringList shownMenus()
{
    QStringList texts;
    for (QAction *menu : ui(Form1).MainMenu1->actions()) {
        if (menu->isVisible())
            texts.append(menu->text());
    }
    return texts;
}

QString editingModeLabel()
{
    const auto *label = ui(Form1).StatusBar1->findChild<QLabel *>(u"EditingModeLabel"_s);
    // Gives an empty string both when no label of that name exists and when it is hidden, so the
    // row without the mode compares against QString().
    return label != nullptr && label->isVisible() ? label->text() : QString();
}

// The widget that has the keyboard: the focus widget of the active window.
QWidget *keyboardOwner()
{
    // With no active window this returns null, so a comparison with a field fails instead of
    // matching a widget that kept focus in an inactive window.
    return QApplication::activeWindow() != nullptr ? QApplication::focusWidget() : nullptr;
}

// Reads column 0 of every row of the completer's model, in model order, so callers check order as
// well as content; the field is expected to have a completer.
QStringList completions(QLineEdit *field)
{
    QStringList offered;
    const QAbstractItemModel *model = field->completer()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        offered.append(model->index(row, 0).data().toString());
    return offered;
}

} // namespace

class EditingModeTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theModeShowsItsCommands_data();
    void theModeShowsItsCommands();
    void mainWindowKeys_data();
    void mainWindowKeys();
    void theRecordEditorFromTheKeyboard_data();
    void theRecordEditorFromTheKeyboard();
    void aCompletionPickedWithEnterIsNotStored();
    void typesAndCitiesAreCompletedFromTheCatalogue();
    void theRecordStoredIsSelectedAndInView_data();
    void theRecordStoredIsSelectedAndInView();
    void theReferenceEditorFromTheKeyboard();

private:
    // Created afresh in init() and destroyed in cleanup(), so each test function, and each data
    // row, starts from newly written files.
    std::unique_ptr<WindowTest> m_windows;

    // Starts the program from the files written by init(), with the editing mode on or off.
    void start(bool editing);
};

// Writes two nationalities to both lists, and a catalogue of 200 records: three named ones, then
// 197 fillers. «Казань» and «казань» differ only in case, which the completion test relies on.
void EditingModeTest::init()
{
    m_windows = std::make_unique<WindowTest>();
    const QStringList nationalities{u"армяне"_s, u"татары"_s};
    m_windows->writeWorkingList(nationalities);
    m_windows->writeProgramList(nationalities);
    std::vector<OrgRecord> records{
        {u"Союз армян"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира, 1"_s, u"армяне"_s},
        {u"Центр"_s, u"клуб"_s, u"Иванов"_s, u"Казань"_s, u"ул. Баумана, 2"_s, u"татары"_s},
        {u"Дом дружбы"_s, u"Фонд"_s, u"Сидоров"_s, u"казань"_s, u"пр. Октября, 3"_s, u"татары"_s},
    };
    // Enough rows that the list scrolls.
    for (int i = 4; i <= 200; ++i)
        records.push_back({u"Общество %1"_s.arg(i), u"Общество"_s, {}, u"Уфа"_s, {}, u"татары"_s});
    // The city table gets ids 1 and 2 for «Москва» and «Казань», the order that the
    // reference-editor test reads back with "order by id".
    m_windows->writeCatalogue(records, "create table city(id integer primary key autoincrement, name varchar(128));"
                                       "insert into city(name) values('Москва'),('Казань');");
}

void EditingModeTest::cleanup()
{
    // Any message box the program showed and no test cleared stays in this record, so it is read
    // before the windows go away and fails the test.
    const QStringList boxes = m_windows->dialogs.lines();
    // Torn down before the check, so a failing QVERIFY2, which returns at once, still leaves no
    // windows behind for the next test.
    m_windows.reset();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
}

void EditingModeTest::start(bool editing)
{
    QVERIFY(m_windows->start());
    if (editing)
        Form1->editingMode().enable();
    Form1->show();
    Form1->activateWindow();
    // Key clicks and keyboardOwner() depend on the main window being the active one.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void EditingModeTest::theModeShowsItsCommands_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QStringList>("toolbar");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QString>("status");
    // As the program starts there are three buttons, two menus and no mode label.
    QTest::newRow("as the program starts") << false << QStringList{u"Поиск"_s, u"Показать все"_s, u"Выход"_s}
                                           << QStringList{u"Файл"_s, u"Справка"_s} << QString();
    // With --edit, three editing buttons stand before those three, and three menus are added.
    QTest::newRow("--edit") << true << QStringList{u"Добавить"_s, u"Изменить"_s,     u"Удалить"_s,
                                                   u"Поиск"_s,    u"Показать все"_s, u"Выход"_s}
                            << QStringList{u"Файл"_s, u"Правка"_s, u"Справочники"_s, u"Записи"_s, u"Справка"_s}
                            << u"Правка каталога: изменения сохраняются сразу"_s;
}

void EditingModeTest::theModeShowsItsCommands()
{
    QFETCH(bool, editing);
    QFETCH(QStringList, toolbar);
    QFETCH(QStringList, menus);
    QFETCH(QString, status);
    start(editing);
    QCOMPARE(Form1->windowTitle(), u"Тармелон"_s);
    QCOMPARE(shownToolbar(), toolbar);
    // The buttons stand side by side from the left edge, whichever are shown.
    int left = 0;
    // Without the mode, «Поиск» sits at x 0, «Показать все» at 77 and «Выход» at 154. With --edit,
    // «Выход» sits at 385, the sixth slot.
    for (QAction *action : ui(Form1).ToolBar1->actions()) {
        if (!action->isVisible())
            continue;
        const QWidget *button = ui(Form1).ToolBar1->widgetForAction(action);
        QCOMPARE(button->x(), left);
        QCOMPARE(button->size(), QSize(77, 36));
        left += 77;
    }
    QCOMPARE(shownMenus(), menus);
    QCOMPARE(editingModeLabel(), status);
    // The mode text lives in its own label, not as a passing message of the bar, so the bar's
    // message stays empty.
    QCOMPARE(ui(Form1).StatusBar1->currentMessage(), QString());
    if (editing) {
        QStringList items;
        // The items of both menus are joined, the first menu's before the second's, with each
        // separator written as «—».
        for (QMenu *menu : {ui(Form1).N2, ui(Form1).N7})
            for (QAction *item : menu->actions())
                items.append(item->isSeparator() ? u"—"_s : item->text());
        QCOMPARE(items, (QStringList{u"Города"_s, u"Категории"_s, u"Народности"_s, u"Добавить"_s, u"Изменить"_s,
                                     u"Удалить"_s, u"—"_s, u"Импорт из таблицы…"_s}));
    }
    // A passing message of the bar, as after a save, leaves the mode in view.
    m_windows->dialogs.answerNextFileDialog(QDir(m_windows->workingFolder()).filePath(u"список.csv"_s),
                                            u"Таблица CSV (*.csv)"_s);
    ui(Form1).SaveListAs->trigger();
    QVERIFY(ui(Form1).StatusBar1->currentMessage().startsWith(u"Список сохранён"_s));
    QCOMPARE(editingModeLabel(), status);
}

void EditingModeTest::mainWindowKeys_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("editor"); // the record editor's caption, or none
    QTest::addColumn<bool>("asked");     // the delete question
    QTest::newRow("Insert in the list") << true << u"list"_s << u"Insert"_s << u"Добавить запись"_s << false;
    QTest::newRow("Insert in the tree") << true << u"tree"_s << u"Insert"_s << u"Добавить запись"_s << false;
    QTest::newRow("Enter on a row") << true << u"list"_s << u"Enter"_s << u"Изменить запись"_s << false;
    QTest::newRow("a double-click on a row") << true << u"list"_s << u"double-click"_s << u"Изменить запись"_s << false;
    QTest::newRow("Delete on a row") << true << u"list"_s << u"Delete"_s << QString() << true;
    QTest::newRow("Delete in the tree") << true << u"tree"_s << u"Delete"_s << QString() << false;
    QTest::newRow("without --edit: Insert") << false << u"list"_s << u"Insert"_s << QString() << false;
    QTest::newRow("without --edit: Enter") << false << u"list"_s << u"Enter"_s << QString() << false;
    QTest::newRow("without --edit: a double-click") << false << u"list"_s << u"double-click"_s << QString() << false;
    QTest::newRow("without --edit: Delete") << false << u"list"_s << u"Delete"_s << QString() << false;
}

void EditingModeTest::mainWindowKeys()
{
    QFETCH(bool, editing);
    QFETCH(QString, where);
    QFETCH(QString, how);
    QFETCH(QString, editor);
    QFETCH(bool, asked);
    start(editing);
    QTableView *list = ui(Form1).ListView1;
    // The cast gives both branches of the conditional the common type QWidget *.
    QWidget *target = where == u"list"_s ? static_cast<QWidget *>(list) : ui(Form1).TreeView1;
    // The keyboard on the second row, as the arrows leave it: current, not yet marked.
    list->setFocus(Qt::TabFocusReason);
    // From the first row, Down makes row 1, «Центр», the current row.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 1);
    // Only the selection is cleared; the current index stays, so the commands must act on the
    // current row even though none is marked.
    list->selectionModel()->clearSelection();
    target->setFocus(Qt::TabFocusReason);
    // Copied before the key so the count can be compared afterwards.
    const std::vector<tarmelon::RecordId> ids = Form1->Ids;
    // Queued for every row; it is used only if the program asks a question, and the rows that
    // expect no question check that no dialog line was written.
    m_windows->dialogs.answerNextQuestion(Dialogs::Answer::Yes);
    if (how == u"Insert"_s)
        QTest::keyClick(target, Qt::Key_Insert);
    else if (how == u"Enter"_s)
        QTest::keyClick(target, Qt::Key_Return);
    else if (how == u"Delete"_s)
        QTest::keyClick(target, Qt::Key_Delete);
    else {
        // A double-click as the mouse makes one: a click, then the second press.
        const QPoint onTheRow = list->visualRect(list->model()->index(1, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onTheRow);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onTheRow);
    }

    // The record editor is open exactly when the row names a caption for it.
    QCOMPARE(Form3->isVisible(), !editor.isEmpty());
    if (!editor.isEmpty())
        QCOMPARE(Form3->windowTitle(), editor);
    if (editor == u"Изменить запись"_s)
        QCOMPARE(ui(Form3).Edit1->text(), u"Центр"_s);
    const QStringList questions{u"question|Внимание!|Действительно удалить выбранную запись?"_s};
    QCOMPARE(m_windows->dialogs.lines(), asked ? questions : QStringList{});
    // Cleared so that cleanup() does not count the expected question as unexpected.
    m_windows->dialogs.clear();
    // Only an answered question deletes: 200 ids become 199. Every other row keeps all 200.
    QCOMPARE(Form1->Ids.size(), ids.size() - (asked ? 1 : 0));
    if (asked)
        QVERIFY(std::find(Form1->Ids.begin(), Form1->Ids.end(), 2) == Form1->Ids.end());
}

void EditingModeTest::theRecordEditorFromTheKeyboard_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Enter in a field") << u"Enter"_s << true;
    // Five tabs from the name field reach the nationality list; Enter there, with the list closed,
    // still stores the record.
    QTest::newRow("Enter on the closed nationality list") << u"Tab×5, Enter"_s << true;
    QTest::newRow("Escape") << u"Escape"_s << false;
    // Six tabs reach «ОК» and seven reach «Отмена», so the tab counts in these rows are tied to
    // the editor's focus order.
    QTest::newRow("Tab to «ОК», Space") << u"Tab×6, Space"_s << true;
    QTest::newRow("Tab to «ОК», Enter") << u"Tab×6, Enter"_s << true;
    QTest::newRow("Tab to «Отмена», Enter") << u"Tab×7, Enter"_s << false;
}

void EditingModeTest::theRecordEditorFromTheKeyboard()
{
    QFETCH(QString, keys);
    QFETCH(bool, stored);
    start(true);
    QTest::keyClick(ui(Form1).ListView1, Qt::Key_Insert);
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    // Insert leaves the keyboard in the name field, so typing can start at once.
    QCOMPARE(keyboardOwner(), ui(Form3).Edit1);
    typeText(ui(Form3).Edit1, u"Новое общество"_s);
    // Logging starts after the typing, so only statements caused by the keys below are recorded.
    StatementLog log(Form1->Db.handle());
    for (const QString &key : keys.split(u", "_s)) {
        // "Tab×6" gives mid(4) = "6", since «×» is one UTF-16 unit. Keys without that prefix give
        // 0 tabs.
        const int tabs = key.startsWith(u"Tab×"_s) ? key.mid(4).toInt() : 0;
        // Each Tab goes to whichever widget has the keyboard at that moment, so focus walks
        // forward through the editor.
        for (int tab = 0; tab < tabs; ++tab)
            QTest::keyClick(keyboardOwner(), Qt::Key_Tab);
        // A piece such as "Tab×6" matches none of these branches; only its tabs are sent.
        if (key == u"Enter"_s)
            QTest::keyClick(keyboardOwner(), Qt::Key_Return);
        else if (key == u"Escape"_s)
            QTest::keyClick(keyboardOwner(), Qt::Key_Escape);
        else if (key == u"Space"_s)
            QTest::keyClick(keyboardOwner(), Qt::Key_Space);
    }
    // In every row the editor closes, whether the record was stored or not.
    QVERIFY(!Form3->isVisible());
    // Within the transaction that also writes the change's step.
    const bool inserted = std::any_of(log.statements.cbegin(), log.statements.cend(), [](const QString &statement) {
        // A single insert into org anywhere in the log counts as storing the record.
        return statement.startsWith(u"insert into org"_s);
    });
    QCOMPARE(inserted, stored);
    // The main list shows the new record exactly when it was stored.
    QCOMPARE(listedNames(Form1).contains(u"Новое общество"_s), stored);
}

// A completion is picked with Enter as in any list; the record is stored only
// by the next Enter.
void EditingModeTest::aCompletionPickedWithEnterIsNotStored()
{
    start(true);
    QTest::keyClick(ui(Form1).ListView1, Qt::Key_Insert);
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    QLineEdit *city = ui(Form3).Edit4;
    city->setFocus(Qt::TabFocusReason);
    // A lowercase «у» still finds «Уфа» because the completer ignores case; no other city of the
    // catalogue begins with that letter.
    typeText(city, u"у"_s);
    QAbstractItemView *popup = city->completer()->popup();
    // The popup appears only after events are processed, so the check is retried until a timeout.
    QTRY_VERIFY(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(city->text(), u"Уфа"_s);
    // The Return went to the popup to pick the completion, so the editor stays open.
    QVERIFY(Form3->isVisible());
    // Only this second Return, in the field itself, stores the record and closes the editor.
    QTest::keyClick(city, Qt::Key_Return);
    QVERIFY(!Form3->isVisible());
}

void EditingModeTest::typesAndCitiesAreCompletedFromTheCatalogue()
{
    start(true);
    // Opens the add editor directly through the action, without a key.
    ui(Form1).ToolButton1->trigger();
    // Each value once, alphabetical whatever the letter case, none empty.
    QCOMPARE(completions(ui(Form3).Edit4), (QStringList{u"Казань"_s, u"казань"_s, u"Москва"_s, u"Уфа"_s}));
    // «Общество» appears in 198 records but is offered once; «клуб» comes first because the order
    // ignores case.
    QCOMPARE(completions(ui(Form3).Edit2), (QStringList{u"клуб"_s, u"Общество"_s, u"Фонд"_s}));
    QCOMPARE(ui(Form3).Edit4->completer()->caseSensitivity(), Qt::CaseInsensitive);
    QCOMPARE(ui(Form3).Edit4->completer()->completionMode(), QCompleter::PopupCompletion);
    // A value stored is offered from then on.
    ui(Form3).Edit1->setText(u"Новое"_s);
    ui(Form3).Edit2->setText(u"Автономия"_s);
    ui(Form3).Edit4->setText(u"Тверь"_s);
    // Stores the record with the new type and city, closing the editor.
    ui(Form3).SpeedButton1->click();
    // Reopening the editor reloads the completions, which now include the values just stored.
    ui(Form1).ToolButton1->trigger();
    QCOMPARE(completions(ui(Form3).Edit4), (QStringList{u"Казань"_s, u"казань"_s, u"Москва"_s, u"Тверь"_s, u"Уфа"_s}));
    QCOMPARE(completions(ui(Form3).Edit2), (QStringList{u"Автономия"_s, u"клуб"_s, u"Общество"_s, u"Фонд"_s}));
}

void EditingModeTest::theRecordStoredIsSelectedAndInView_data()
{
    QTest::addColumn<bool>("adding");
    // Each refusal is a trigger that aborts the statement with the message 'refused', for either
    // insert or update on org.
    QTest::addColumn<QByteArray>("refusal"); // a trigger that refuses the statement, or none
    QTest::newRow("added") << true << QByteArray();
    QTest::newRow("changed") << false << QByteArray();
    QTest::newRow("adding refused") << true
                                    << QByteArray("create trigger refuse before insert on org begin "
                                                  "select raise(abort, 'refused'); end;");
    QTest::newRow("changing refused") << false
                                      << QByteArray("create trigger refuse before update on org begin "
                                                    "select raise(abort, 'refused'); end;");
}

void EditingModeTest::theRecordStoredIsSelectedAndInView()
{
    QFETCH(bool, adding);
    QFETCH(QByteArray, refusal);
    start(true);
    if (!refusal.isEmpty())
        CatalogueFile(m_windows->cataloguePath()).exec(refusal);
    QTableView *list = ui(Form1).ListView1;
    if (adding) {
        ui(Form1).ToolButton1->trigger();
        ui(Form3).Edit1->setText(u"Новое общество"_s);
    } else {
        // Row 2 is «Дом дружбы».
        list->selectRow(2);
        ui(Form1).ToolButton2->trigger();
        ui(Form3).Edit1->setText(u"Дом дружбы народов"_s);
    }
    ui(Form3).SpeedButton1->click();
    // The list has 200 rows before adding and 201 after, so a new record is expected at row 200,
    // the end of the list. A changed record stays at row 2.
    const int expected = adding ? list->model()->rowCount() - 1 : 2;
    if (refusal.isEmpty()) {
        QCOMPARE(selectedRow(list), expected);
        QCOMPARE(listedNames(Form1).at(expected), adding ? u"Новое общество"_s : u"Дом дружбы народов"_s);
        // Row 200 lies far below the first screen, so its centre being inside the viewport shows
        // the list scrolled to it.
        QVERIFY(list->viewport()->rect().contains(list->visualRect(list->model()->index(expected, 0)).center()));
    } else {
        // Reported as any refusal, and nothing looks stored.
        QCOMPARE(m_windows->dialogs.lines(), QStringList{u"plain|%1|refused"_s.arg(Dialogs::applicationTitle())});
        m_windows->dialogs.clear();
        // After a refusal no row is selected, including the row 2 that was chosen before the
        // change.
        QCOMPARE(selectedRow(list), -1);
        QVERIFY(!listedNames(Form1).contains(u"Новое общество"_s));
        QVERIFY(!listedNames(Form1).contains(u"Дом дружбы народов"_s));
    }
}

void EditingModeTest::theReferenceEditorFromTheKeyboard()
{
    start(true);
    // Opens the reference editor whose rows this test reads back from the city table.
    ui(Form1).N3->trigger();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    ReferenceEditorControls editor = ui(Form2);
    // Reads the city table by id, so names added later come last.
    auto names = [this] {
        QStringList stored;
        for (const QStringList &row : m_windows->stored("select name from city order by id;"))
            stored.append(row.first());
        return stored;
    };
    // «Добавить», then Enter in the name: stored, back to browsing.
    editor.SpeedButton1->click();
    // «Добавить» puts the keyboard straight into the name field.
    QCOMPARE(keyboardOwner(), editor.Edit1);
    typeText(editor.Edit1, u"Уфа"_s);
    QTest::keyClick(editor.Edit1, Qt::Key_Return);
    // A hidden GroupBox2 means the editor has left the name entry and is browsing again.
    QVERIFY(editor.GroupBox2->isHidden());
    QCOMPARE(names(), (QStringList{u"Москва"_s, u"Казань"_s, u"Уфа"_s}));
    // After storing, the keyboard goes back to the list.
    QCOMPARE(keyboardOwner(), editor.ListView1);
    // Escape while a name is typed leaves the name alone, and nothing is stored.
    editor.SpeedButton1->click();
    typeText(editor.Edit1, u"Тверь"_s);
    QTest::keyClick(editor.Edit1, Qt::Key_Escape);
    QVERIFY(editor.GroupBox2->isHidden());
    // The first Escape cancels only the name entry; the window stays open.
    QVERIFY(Form2->isVisible());
    QCOMPARE(names(), (QStringList{u"Москва"_s, u"Казань"_s, u"Уфа"_s}));
    // Escape while browsing closes the window, and the main window is usable again.
    QTest::keyClick(editor.ListView1, Qt::Key_Escape);
    QVERIFY(!Form2->isVisible());
    // The main window is enabled again once the reference editor closes.
    QVERIFY(Form1->isEnabled());
}

QTEST_MAIN(EditingModeTest)
#include "tst_editingmode.moc"
