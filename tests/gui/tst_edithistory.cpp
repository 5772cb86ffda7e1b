// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo in the editing mode, through the real windows: every kind of
// change taken back and done again, the catalogue then exactly as it was; the
// menu «Правка» naming its steps; another program's change refusing an undo;
// the history window; the history kept across a restart, and none kept where
// nothing may be written.
#include "support/gui/Controls.h"
#include "support/gui/ImportWindowDriver.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/WindowTest.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/windows/EditHistory.h"
#include "ui/windows/EditingMode.h"
#include "ui/windows/Forms.h"
#include "ui/windows/HistoryWindow.h"
#include "ui/windows/ImportWindow.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit3.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The seven kinds of change the tests make through the windows; make() turns each into the clicks
// and answers a person would give, and the step text each yields is listed in
// eachChangeIsUndoneAndRedone_data.
enum class Change { Add, Edit, Delete, Import, ReferenceAdd, ReferenceRename, ReferenceDelete };

// Every table's rows, ids included, but the history's own and the engine's
// counter of ids (which an undone add leaves where it is, on purpose).
QStringList catalogueContent(const WindowTest &windows)
{
    QStringList lines;
    // Tables come sorted by name and rows by rowid, so two snapshots compare line by line, each
    // line as table name, colon and the row's values joined by "|", for example an org line
    // starting "org:2|".
    const auto tables = windows.stored("select name from sqlite_schema where type='table' "
                                       "and name not in ('sqlite_sequence','change_history') order by name;");
    for (const QStringList &table : tables) {
        // The table name is spliced into the SQL as UTF-8; it comes from sqlite_schema itself, not
        // from outside.
        for (const QStringList &row : windows.stored("select * from " + table.first().toUtf8() + " order by rowid;"))
            lines.append(table.first() + u':' + row.join(u'|'));
    }
    return lines;
}

bool hasHistoryTable(const WindowTest &windows)
{
    // One row means the change_history table exists; the tests use it to see that no history was
    // created where none may be.
    return !windows.stored("select 1 from sqlite_schema where name='change_history';").empty();
}

QString selectedName()
{
    // A negative row means nothing selected and gives an empty name, which the data rows write as
    // QString().
    const int row = Form1->selectedRow();
    return row < 0 ? QString() : Form1->resultList()->cellText(row, 0);
}

void pressKeys(const QKeySequence &keys)
{
    // Only the first key combination of the sequence is sent; each sequence used here has exactly
    // one.
    const QKeyCombination key = keys[0];
    // The keys go to the main window so that its actions' shortcuts handle them, which needs it
    // active; this is why every step that opens another window ends by reactivating Form1.
    QTest::keyClick(Form1, key.key(), key.keyboardModifiers());
}

QStringList tableRow(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts.append(table->item(row, column)->text());
    return texts;
}

} // namespace

// Registers Change as a metatype so it can be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(Change)

class EditHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eachChangeIsUndoneAndRedone_data();
    void eachChangeIsUndoneAndRedone();
    void aNewChangeAfterAnUndoDropsTheRedo();
    void anotherProgramsChangeRefusesTheUndo();
    void theHistoryWindowUndoesToTheChosenStep();
    void clearingTheHistoryAsksFirst_data();
    void clearingTheHistoryAsksFirst();
    void theStepsOutliveARestart();
    void noHistoryWithoutTheEditingMode();
    void noHistoryInACatalogueThatCannotBeWritten();
    void aCatalogueOpenedLaterKeepsItsOwnHistory();

private:
    // A fresh set of windows and files for each test function, made in init and destroyed in
    // cleanup.
    std::unique_ptr<WindowTest> m_windows;

    void start(bool editing);
    void activateMainWindow();
    void make(Change change);
    void editReferences(const std::function<void(ReferenceEditorControls &)> &work);
};

// Each test starts from the same catalogue: three records with ids 1 to 3 in the order written, so
// id 1 is «Татарский культурный центр» and id 2 «Союз армян», and a program nationality list of
// two entries.
void EditHistoryTest::init()
{
    m_windows = std::make_unique<WindowTest>();
    m_windows->writeProgramList({u"армяне"_s, u"татары"_s});
    // The extra SQL adds the city reference table with «Москва» at row 0 and «Казань» at row 1,
    // which the rename and delete changes pick by those rows.
    m_windows->writeCatalogue(
        {
            {u"Татарский культурный центр"_s, u"Центр"_s, u"Иванов"_s, u"Казань"_s, u"ул. Баумана, 2"_s, u"татары"_s},
            {u"Союз армян"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира, 1"_s, u"армяне"_s},
            {u"Дом дружбы"_s, u"Фонд"_s, u"Сидоров"_s, u"Уфа"_s, u"пр. Октября, 3"_s, u"татары"_s},
        },
        "create table city(id integer primary key autoincrement, name varchar(128));"
        "insert into city(name) values('Москва'),('Казань');");
}

void EditHistoryTest::cleanup()
{
    // The boxes are read before the windows are destroyed and checked after, so a failing check
    // still tears everything down; any box a test did not clear counts as a fault.
    const QStringList boxes = m_windows->dialogs.lines();
    m_windows.reset();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
}

void EditHistoryTest::start(bool editing)
{
    QVERIFY(m_windows->start());
    // The editing mode is switched on only after the windows exist, through the main window;
    // without it there is no history at all, as noHistoryWithoutTheEditingMode checks.
    if (editing)
        Form1->editingMode().enable();
    // Shown and made active so that key clicks reach its shortcuts.
    Form1->show();
    activateMainWindow();
}

void EditHistoryTest::activateMainWindow()
{
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void EditHistoryTest::editReferences(const std::function<void(ReferenceEditorControls &)> &work)
{
    // N3 opens the reference editor; after the work it is closed and the main window made active
    // again, else the next Ctrl+Z would go to no active window.
    ui(Form1).N3->trigger();
    ReferenceEditorControls editor = ui(Form2);
    work(editor);
    Form2->close();
    activateMainWindow();
}

// One change as a person makes it, answering the questions it asks.
void EditHistoryTest::make(Change change)
{
    const MainWindowControls main = ui(Form1);
    const RecordEditorControls editor = ui(Form3);
    switch (change) {
    // The fields filled are name, type and city, matching the step text «добавление «Чувашское
    // землячество»».
    case Change::Add:
        main.ToolButton1->trigger();
        editor.Edit1->setText(u"Чувашское землячество"_s);
        editor.Edit2->setText(u"Землячество"_s);
        editor.Edit4->setText(u"Чебоксары"_s);
        editor.SpeedButton1->click();
        break;
    case Change::Edit:
        // Id 2 is «Союз армян»; only its director is changed, to «Акопян».
        Form1->selectRecord(2);
        main.ToolButton2->trigger();
        editor.Edit3->setText(u"Акопян"_s);
        editor.SpeedButton1->click();
        break;
    case Change::Delete:
        // Id 1 is «Татарский культурный центр»; the Yes is queued before the trigger because the
        // question box comes during it.
        Form1->selectRecord(1);
        m_windows->dialogs.answerNextQuestion(Dialogs::Answer::Yes);
        main.ToolButton3->trigger();
        break;
    case Change::Import: {
        const QString path = QDir(m_windows->workingFolder()).filePath(u"организации.csv"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two records in UTF-8 with semicolons and an empty address, which gives the step text
        // «импорт «организации.csv» (2 записи)».
        file.write(u"Наименование;Тип;Председатель;Город;Адрес;Народность\n"
                   "Казахский центр;Центр;Ахметов;Омск;;казахи\n"
                   "Немецкий дом;Дом;Шмидт;Омск;;немцы\n"_s.toUtf8());
        file.close();
        // The file dialog is answered with this path before the import command asks for it.
        m_windows->dialogs.answerNextFileDialog(path);
        whileTheImportWindowIsShown([&] { main.ImportFromSpreadsheet->trigger(); },
                                    [](ImportWindow &window) { window.accept(); });
        // The window manager gives the main window back its keys once the
        // import window closes; here the test does.
        Form1->activateWindow();
        QTRY_VERIFY(Form1->isActiveWindow());
        break;
    }
    case Change::ReferenceAdd:
        // SpeedButton1 starts a new entry and SpeedButton4 stores it, giving «запись в справочник
        // «Уфа»».
        editReferences([](ReferenceEditorControls &references) {
            references.SpeedButton1->click();
            references.Edit1->setText(u"Уфа"_s);
            references.SpeedButton4->click();
        });
        break;
    case Change::ReferenceRename:
        // Row 0 is «Москва»; a rename is named in the step the same way as an added entry.
        editReferences([](ReferenceEditorControls &references) {
            references.ListView1->selectRow(0);
            references.SpeedButton2->click();
            references.Edit1->setText(u"Москва (столица)"_s);
            references.SpeedButton4->click();
        });
        break;
    case Change::ReferenceDelete:
        // Row 1 is «Казань», removed after the queued Yes.
        editReferences([this](ReferenceEditorControls &references) {
            references.ListView1->selectRow(1);
            m_windows->dialogs.answerNextQuestion(Dialogs::Answer::Yes);
            references.SpeedButton3->click();
        });
        break;
    }
    // The questions answered are no fault; any other box is.
    m_windows->dialogs.boxes.removeIf([](const Dialogs::Box &box) { return box.kind == Dialogs::Kind::Question; });
}

void EditHistoryTest::eachChangeIsUndoneAndRedone_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("step");              // as the menu names it after «Отменить»
    // An empty name means no row is selected: after an undone add the record is gone, after a
    // redone delete too.
    QTest::addColumn<QString>("selectedAfterUndo"); // the record concerned, where it is listed
    QTest::addColumn<QString>("selectedAfterRedo");
    QTest::newRow("add") << Change::Add << u"добавление «Чувашское землячество»"_s << QString()
                         << u"Чувашское землячество"_s;
    QTest::newRow("change") << Change::Edit << u"изменение «Союз армян»"_s << u"Союз армян"_s << u"Союз армян"_s;
    QTest::newRow("delete") << Change::Delete << u"удаление «Татарский культурный центр»"_s
                            << u"Татарский культурный центр"_s << QString();
    QTest::newRow("import") << Change::Import << u"импорт «организации.csv» (2 записи)"_s << QString() << QString();
    QTest::newRow("reference added") << Change::ReferenceAdd << u"запись в справочник «Уфа»"_s << QString()
                                     << QString();
    QTest::newRow("reference renamed") << Change::ReferenceRename << u"запись в справочник «Москва (столица)»"_s
                                       << QString() << QString();
    QTest::newRow("reference deleted") << Change::ReferenceDelete << u"удаление из справочника «Казань»"_s << QString()
                                       << QString();
}

// The catalogue, the list and the tree are snapshot before and after the change; Ctrl+Z must bring
// all three back to before and Ctrl+Y to after, with menu and status texts built from the same
// step.
void EditHistoryTest::eachChangeIsUndoneAndRedone()
{
    QFETCH(Change, change);
    QFETCH(QString, step);
    QFETCH(QString, selectedAfterUndo);
    QFETCH(QString, selectedAfterRedo);
    start(true);
    const MainWindowControls main = ui(Form1);
    QCOMPARE(main.UndoStep->text(), u"Отменить"_s);
    // With no step yet, the command has no step in its text and cannot be used.
    QVERIFY(!main.UndoStep->isEnabled());

    const QStringList contentBefore = catalogueContent(*m_windows);
    const QStringList listBefore = listedRows(Form1);
    const QStringList treeBefore = treeLines(main.TreeView1);
    make(change);
    const QStringList contentAfter = catalogueContent(*m_windows);
    const QStringList listAfter = listedRows(Form1);
    const QStringList treeAfter = treeLines(main.TreeView1);
    QVERIFY(contentAfter != contentBefore);
    QCOMPARE(main.UndoStep->text(), u"Отменить "_s + step);
    QVERIFY(main.UndoStep->isEnabled());
    QCOMPARE(main.RedoStep->text(), u"Повторить"_s);
    QVERIFY(!main.RedoStep->isEnabled());

    // Undo by its shortcut, as a person would, not by calling the action.
    pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(catalogueContent(*m_windows), contentBefore);
    QCOMPARE(listedRows(Form1), listBefore);
    QCOMPARE(treeLines(main.TreeView1), treeBefore);
    QCOMPARE(selectedName(), selectedAfterUndo);
    QCOMPARE(main.StatusBar1->currentMessage(), u"Отменено: "_s + step);
    QCOMPARE(main.UndoStep->text(), u"Отменить"_s);
    QCOMPARE(main.RedoStep->text(), u"Повторить "_s + step);

    pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Y));
    QCOMPARE(catalogueContent(*m_windows), contentAfter);
    QCOMPARE(listedRows(Form1), listAfter);
    QCOMPARE(treeLines(main.TreeView1), treeAfter);
    QCOMPARE(selectedName(), selectedAfterRedo);
    QCOMPARE(main.StatusBar1->currentMessage(), u"Повторено: "_s + step);
    QCOMPARE(main.UndoStep->text(), u"Отменить "_s + step);
    QCOMPARE(main.RedoStep->text(), u"Повторить"_s);
}

// Two changes, both undone, one redone, then a new change, which must drop the remaining redo.
void EditHistoryTest::aNewChangeAfterAnUndoDropsTheRedo()
{
    start(true);
    const MainWindowControls main = ui(Form1);
    make(Change::Delete);
    make(Change::Edit);
    pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // After two undos the next to redo is the older step, the delete.
    QCOMPARE(main.RedoStep->text(), u"Повторить удаление «Татарский культурный центр»"_s);
    // Ctrl+Shift+Z as well as Ctrl+Y.
    pressKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QCOMPARE(main.RedoStep->text(), u"Повторить изменение «Союз армян»"_s);
    QCOMPARE(main.UndoStep->text(), u"Отменить удаление «Татарский культурный центр»"_s);

    // The add drops the redo of the edit; the Ctrl+Y after it does nothing, so id 2's director
    // stays «Петров» and not «Акопян».
    make(Change::Add);
    QCOMPARE(main.RedoStep->text(), u"Повторить"_s);
    QVERIFY(!main.RedoStep->isEnabled());
    pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Y));
    QCOMPARE(m_windows->stored("select director from org where id=2;"), std::vector<QStringList>{{u"Петров"_s}});
}

void EditHistoryTest::anotherProgramsChangeRefusesTheUndo()
{
    start(true);
    make(Change::Edit);
    // Another program changes the same record straight in the file, after the step was made.
    CatalogueFile(m_windows->cataloguePath()).exec("update org set director='Саркисян' where id=2;");
    const QStringList content = catalogueContent(*m_windows);

    pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(m_windows->dialogs.lines(),
             QStringList{u"warning|Внимание!|Отмена не выполнена, ничего не изменено: после этого шага в другой "
                         "программе изменили запись «Союз армян» (№ 2)."_s});
    m_windows->dialogs.clear();
    // The refused undo writes nothing: the other program's change stays as it was.
    QCOMPARE(catalogueContent(*m_windows), content);
    // The step stays, to be taken back once the other change is.
    QCOMPARE(ui(Form1).UndoStep->text(), u"Отменить изменение «Союз армян»"_s);
}

void EditHistoryTest::theHistoryWindowUndoesToTheChosenStep()
{
    start(true);
    const QStringList contentBefore = catalogueContent(*m_windows);
    make(Change::Delete);
    make(Change::Import);
    make(Change::Add);
    // Three steps with the newest, the add, undone: the table must show all three, the undone one
    // marked.
    pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));

    ui(Form1).ShowHistory->trigger();
    HistoryWindow *window = Form1->editHistory()->historyWindow();
    QVERIFY(window != nullptr);
    auto *table = window->findChild<QTableWidget *>(u"StepTable"_s);
    auto *undoThrough = window->findChild<QPushButton *>(u"UndoThroughButton"_s);
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QCOMPARE(QApplication::focusWidget(), table);
    QCOMPARE(table->rowCount(), 3);
    // The first column holds the step's time to the minute, as day.month.year hours:minutes.
    const QRegularExpression minute(u"^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"_s);
    for (int row = 0; row < table->rowCount(); ++row)
        QVERIFY2(minute.match(table->item(row, 0)->text()).hasMatch(), qPrintable(table->item(row, 0)->text()));
    // Rows are newest first; the time is left out and the rest gives kind, record and number of
    // records.
    const auto withoutTime = [table](int row) { return tableRow(table, row).mid(1); };
    QCOMPARE(withoutTime(0), (QStringList{u"Добавление записи (отменено)"_s, u"Чувашское землячество"_s, u"1"_s}));
    QCOMPARE(withoutTime(1), (QStringList{u"Импорт"_s, u"организации.csv"_s, u"2"_s}));
    QCOMPARE(withoutTime(2), (QStringList{u"Удаление записи"_s, u"Татарский культурный центр"_s, u"1"_s}));

    // A screen reader hears the table by its name and each cell by its text.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(table);
    QCOMPARE(face->text(QAccessible::Name), u"Изменения, последнее первым"_s);
    QCOMPARE(face->tableInterface()->cellAt(0, 1)->text(QAccessible::Name), u"Добавление записи (отменено)"_s);

    // A step taken back already cannot be the one chosen.
    QCOMPARE(table->currentRow(), 0);
    // Row 0 is already undone, so undoing through it is refused until a live step is chosen.
    QVERIFY(!undoThrough->isEnabled());
    table->selectRow(2);
    QVERIFY(undoThrough->isEnabled());
    // Choosing the oldest step, the delete, undoes it and the import after it, two steps, since
    // the add was undone already; the catalogue is then as at the start.
    undoThrough->click();
    QCOMPARE(catalogueContent(*m_windows), contentBefore);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(tableRow(table, 1).at(1), u"Импорт (отменено)"_s);
    QCOMPARE(tableRow(table, 2).at(1), u"Удаление записи (отменено)"_s);
    // The choice stays on the chosen row, now undone, so the button is off again.
    QCOMPARE(table->currentRow(), 2);
    QVERIFY(!undoThrough->isEnabled());
    QCOMPARE(ui(Form1).StatusBar1->currentMessage(),
             u"Отменено: удаление «Татарский культурный центр» и все изменения после него (шагов: 2)"_s);
    QCOMPARE(selectedName(), u"Татарский культурный центр"_s);

    window->findChild<QPushButton *>(u"CloseButton"_s)->click();
    QVERIFY(!window->isVisible());
    // The next redo is the oldest undone step, the delete.
    QCOMPARE(ui(Form1).RedoStep->text(), u"Повторить удаление «Татарский культурный центр»"_s);
}

void EditHistoryTest::clearingTheHistoryAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Whichever the answer, the same question is asked and the catalogue keeps its changes; yes
// empties change_history and disables undo and clearing, no keeps its one step.
void EditHistoryTest::clearingTheHistoryAsksFirst()
{
    QFETCH(bool, yes);
    start(true);
    const MainWindowControls main = ui(Form1);
    make(Change::Delete);
    const QStringList content = catalogueContent(*m_windows);
    m_windows->dialogs.answerNextQuestion(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
    main.ClearHistory->trigger();
    QCOMPARE(m_windows->dialogs.lines(),
             QStringList{u"question|Внимание!|Очистить журнал изменений? Сделанные изменения останутся в каталоге, "
                         "но отменить их будет уже нельзя."_s});
    m_windows->dialogs.clear();
    // The changes stay whichever the answer.
    QCOMPARE(catalogueContent(*m_windows), content);
    QCOMPARE(main.UndoStep->text(), yes ? u"Отменить"_s : u"Отменить удаление «Татарский культурный центр»"_s);
    QCOMPARE(main.UndoStep->isEnabled(), !yes);
    QCOMPARE(main.ClearHistory->isEnabled(), !yes);
    QCOMPARE(m_windows->stored("select count(*) from change_history;"),
             std::vector<QStringList>{{yes ? u"0"_s : u"1"_s}});
}

// The steps are kept in the catalogue's own change_history table, so windows destroyed and made
// again still offer the same undo.
void EditHistoryTest::theStepsOutliveARestart()
{
    start(true);
    const QStringList contentBefore = catalogueContent(*m_windows);
    make(Change::Delete);
    destroyForms();

    start(true);
    QCOMPARE(ui(Form1).UndoStep->text(), u"Отменить удаление «Татарский культурный центр»"_s);
    pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(catalogueContent(*m_windows), contentBefore);
    QCOMPARE(selectedName(), u"Татарский культурный центр"_s);
}

// Without the editing mode the Edit menu is hidden, there is no history object, and Ctrl+Z neither
// changes nor creates anything.
void EditHistoryTest::noHistoryWithoutTheEditingMode()
{
    start(false);
    QVERIFY(!ui(Form1).EditMenu->menuAction()->isVisible());
    QVERIFY(Form1->editHistory() == nullptr);
    pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(!hasHistoryTable(*m_windows));
    destroyForms();

    // A catalogue from before the history gets its table with its first change.
    start(true);
    QVERIFY(ui(Form1).EditMenu->menuAction()->isVisible());
    QVERIFY(!hasHistoryTable(*m_windows));
    make(Change::Delete);
    QVERIFY(hasHistoryTable(*m_windows));
}

void EditHistoryTest::noHistoryInACatalogueThatCannotBeWritten()
{
    // Read for owner and group only, so the program cannot write the catalogue.
    QVERIFY(QFile::setPermissions(m_windows->cataloguePath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    start(true);
    const MainWindowControls main = ui(Form1);
    // All four history commands stay disabled while the open catalogue cannot be written.
    for (QAction *command : {main.UndoStep, main.RedoStep, main.ShowHistory, main.ClearHistory})
        QVERIFY2(!command->isEnabled(), qPrintable(command->text()));
    const QStringList content = catalogueContent(*m_windows);
    make(Change::Delete);
    // The store fails as it always did, with the engine's reason; no step.
    QCOMPARE(m_windows->dialogs.lines(),
             QStringList{u"plain|%1|attempt to write a readonly database"_s.arg(Dialogs::applicationTitle())});
    m_windows->dialogs.clear();
    QCOMPARE(catalogueContent(*m_windows), content);
    QVERIFY(!hasHistoryTable(*m_windows));
    QVERIFY(!main.UndoStep->isEnabled());
}

// Whether a history can be kept is the open catalogue's: a writable one opened
// after a read-only start keeps its steps.
void EditHistoryTest::aCatalogueOpenedLaterKeepsItsOwnHistory()
{
    // A writable copy is made before the original is made read-only, so the start sees a read-only
    // catalogue and the later open a writable one.
    const QString writable = QDir(m_windows->workingFolder()).filePath(u"writable.db"_s);
    QVERIFY(QFile::copy(m_windows->cataloguePath(), writable));
    QVERIFY(QFile::setPermissions(writable, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(QFile::setPermissions(m_windows->cataloguePath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    start(true);
    QVERIFY(!ui(Form1).ShowHistory->isEnabled());

    // openCatalogue must succeed on the copy; the delete after it then gets a step even though the
    // start had none.
    QVERIFY(Form1->openCatalogue(writable));
    make(Change::Delete);
    QCOMPARE(ui(Form1).UndoStep->text(), u"Отменить удаление «Татарский культурный центр»"_s);
    QVERIFY(ui(Form1).UndoStep->isEnabled());
}

// QTEST_MAIN builds the application object and runs every private slot, with init and cleanup
// around each.
QTEST_MAIN(EditHistoryTest)
#include "tst_edithistory.moc"
