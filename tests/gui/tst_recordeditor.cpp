// SPDX-License-Identifier: GPL-3.0-or-later
// The record editor: the Add and Edit commands, storing through OK, the
// nationality list from the program's folder, the refresh after storing, and
// the completion of «Тип:» and «Город:» as a person meets it.
#include "support/core/StatementLog.h"
#include "support/gui/Controls.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/RunUntilClosed.h"
#include "support/gui/Typing.h"
#include "support/gui/WindowTest.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QStringList nationalities{u"армяне"_s, u"татары"_s, u"греки"_s};

// Sets the five line edits in order from values; value(i) gives an empty string past the end, so a
// shorter list empties the rest, e.g. {"x", "y"} leaves Edit3 to Edit5 empty. The nationality
// combo is not touched.
void fillEditor(const QStringList &values)
{
    const QList<QLineEdit *> edits{ui(Form3).Edit1, ui(Form3).Edit2, ui(Form3).Edit3, ui(Form3).Edit4, ui(Form3).Edit5};
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(values.value(i));
}

// The five texts in the same order fillEditor uses, so QStringList(5), five empty strings, means
// an emptied editor.
QStringList editorTexts()
{
    return {ui(Form3).Edit1->text(), ui(Form3).Edit2->text(), ui(Form3).Edit3->text(), ui(Form3).Edit4->text(),
            ui(Form3).Edit5->text()};
}

// What the user does: a click on an item of the drop-down list.
void pickNationality(const QString &name)
{
    // findText gives -1 for a name the list lacks; QVERIFY2 then fails with the name and returns
    // from this helper only.
    const int item = ui(Form3).ComboBox1->findText(name);
    QVERIFY2(item >= 0, qPrintable(name));
    // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction, so
    // the signal is emitted by hand to reproduce a click on the item.
    ui(Form3).ComboBox1->setCurrentIndex(item);
    emit ui(Form3).ComboBox1->activated(item);
}

// The widget that Tab moves the focus to from the given one.
QWidget *nextTabStop(QWidget *widget)
{
    // Walks the focus chain and skips widgets that are disabled or whose policy lacks TabFocus
    // (ClickFocus alone, for instance). If none qualifies, the walk comes back to the widget
    // itself and returns it.
    QWidget *next = widget->nextInFocusChain();
    while (next != widget && (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled()))
        next = next->nextInFocusChain();
    return next;
}

// The type «Клуб» in both letter cases, each in several cities, so that the
// tree holds it once for each city; and a longer type that begins with it.
void addClubsInFurtherCities(const WindowTest &windows)
{
    // Written straight into the catalogue file before start(), so the windows and the completions
    // read these rows when they start. The fields follow the order writeCatalogue uses, so the
    // second value is the type and the fourth the city.
    CatalogueFile file(windows.cataloguePath());
    file.insert({u"Дом"_s, u"клуб"_s, {}, u"Омск"_s});
    file.insert({u"Дом"_s, u"Клуб"_s, {}, u"Пенза"_s});
    file.insert({u"Дом"_s, u"клуб"_s, {}, u"Самара"_s});
    file.insert({u"Дом"_s, u"Клуб"_s, {}, u"Томск"_s});
    // «Клубный дом» begins with «Клуб», so the prefix «клу» matches it as well.
    file.insert({u"Дом"_s, u"Клубный дом"_s, {}, u"Тверь"_s});
}

// Reads column 0 of each row the view's model holds; for a completer popup these are the
// completions left after filtering, in the order shown.
QStringList shownItems(const QAbstractItemView *list)
{
    QStringList items;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        items.append(list->model()->index(row, 0).data().toString());
    return items;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each data row, so every
// case starts from freshly written files and newly started windows.
class RecordEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void theListComesFromTheProgramFolder();
    void aMissingListIsReportedWithItsFullPath();
    void addOpensAnEmptyEditor();
    void editCopiesTheRowAsListed();
    void anUntouchedEditWritesEveryByteBack();
    void editWithoutASelectionOnlyWarns();
    void theLastOpeningCommandDecides_data();
    void theLastOpeningCommandDecides();
    void okUpdatesTheRecordTheEditCommandWasGiven_data();
    void okUpdatesTheRecordTheEditCommandWasGiven();
    void theNationalityOfAnUpdate_data();
    void theNationalityOfAnUpdate();
    void addTakesTheCurrentNationality();
    void addShowsTheLastPickedNationality_data();
    void addShowsTheLastPickedNationality();
    void anEmptyNationalityListStoresAnEmptyNationality_data();
    void anEmptyNationalityListStoresAnEmptyNationality();
    void valuesAreStoredWhole_data();
    void valuesAreStoredWhole();
    void okRefreshesTheMainWindowWhateverTheOutcome_data();
    void okRefreshesTheMainWindowWhateverTheOutcome();
    void cancelAndTheCloseBoxStoreNothing_data();
    void cancelAndTheCloseBoxStoreNothing();
    void theHiddenMenuCommandsOpenTheEditor();
    void closingTheMainWindowEndsTheRunWithTheEditorShown();
    void completionsAreOfferedOnceInTheFormsFont();
    void aWholeValueTypedThenTheNextFieldClicked_data();
    void aWholeValueTypedThenTheNextFieldClicked();

private:
    // Recreated in init() and destroyed in cleanup(), so no window or file outlives a single case.
    std::unique_ptr<WindowTest> m_windows;
    // The ids init() expects the three catalogue records to receive, in the order written; tests
    // index them 0 to 2 like the rows of stored().
    QList<qint64> m_ids;

    // The default list is the three nationalities above; tests that need no list file at all call
    // m_windows->start() directly instead.
    void start(const QStringList &nationalityList = nationalities);
    std::vector<QStringList> stored();
    QString storedRecord(qint64 id);
};

void RecordEditorTest::init()
{
    // A fresh set of windows and files for this case.
    m_windows = std::make_unique<WindowTest>();
    // The working folder holds a list of its own: the search window's. The
    // record editor's, beside the program, is written by start().
    m_windows->writeWorkingList({u"чуваши"_s, u"мордва"_s});
    // With the program's list gone, only start() puts one back, so a test that starts the windows
    // itself runs without the editor's list.
    m_windows->removeProgramList();
    // Three records; the third nationality, «ассирийцы», is not in the editor's list, which the
    // nationality tests rely on.
    m_windows->writeCatalogue({
        {u"Союз армян"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира, 1"_s, u"армяне"_s},
        {u"Центр"_s, u"Клуб"_s, u"Иванов"_s, u"Казань"_s, u"ул. Баумана, 2"_s, u"татары"_s},
        {u"Дом дружбы"_s, u"Фонд"_s, u"Сидоров"_s, u"Уфа"_s, u"пр. Октября, 3"_s, u"ассирийцы"_s},
    });
    m_ids = {1, 2, 3};
}

void RecordEditorTest::cleanup()
{
    // Closes the windows and their files before the next init().
    m_windows.reset();
}

void RecordEditorTest::start(const QStringList &nationalityList)
{
    // Written before the windows start, since the combo is checked as filled right after start.
    m_windows->writeProgramList(nationalityList);
    // A failure here returns only from start(); Qt Test still records it for the calling test.
    QVERIFY(m_windows->start());
}

std::vector<QStringList> RecordEditorTest::stored()
{
    // Ordered by id, so row i is the i-th record written and back() is the newest insert; each row
    // holds the id first, then the six fields as text.
    return m_windows->stored("select id, name, type, director, city, address, etn from org order by id;");
}

QString RecordEditorTest::storedRecord(qint64 id)
{
    // The id is compared as text. For id 2 the result is «Центр|Клуб|Иванов|Казань|ул. Баумана,
    // 2|татары», the six fields after the id joined by '|'.
    for (const QStringList &row : stored()) {
        if (row.first() == QString::number(id))
            return row.mid(1).join(u'|');
    }
    // A lookup that finds no row yields this marker, so a comparison fails with readable output.
    return u"<missing>"_s;
}

void RecordEditorTest::layout()
{
    start();
    // Its frame: tst_toolwindows.
    QCOMPARE(Form3->AddMode, 0);
    QCOMPARE(ui(Form3).GroupBox1->geometry(), QRect(0, 0, 441, 153));

    const QList<QLineEdit *> edits{ui(Form3).Edit1, ui(Form3).Edit2, ui(Form3).Edit3, ui(Form3).Edit4, ui(Form3).Edit5};
    const QList<QLabel *> labels{ui(Form3).Label1, ui(Form3).Label2, ui(Form3).Label3,
                                 ui(Form3).Label4, ui(Form3).Label5, ui(Form3).Label6};
    const QStringList captions{u"Наименование:"_s, u"Тип:"_s,   u"Председатель:"_s,
                               u"Город:"_s,        u"Адрес:"_s, u"Народность:"_s};
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(labels[i]->text(), captions[i]);
        // Labels sit 24 pixels apart from y=16, so the sixth, «Народность:», is at y=136.
        QCOMPARE(labels[i]->pos(), QPoint(8, 16 + 24 * i));
        // The label's text fits left of its field.
        QVERIFY2(labels[i]->x() + labels[i]->sizeHint().width() <= 96, qPrintable(captions[i]));
        // The first five labels point at the five edits, the sixth at the combo.
        QCOMPARE(labels[i]->buddy(), i < edits.size() ? static_cast<QWidget *>(edits[i]) : ui(Form3).ComboBox1);
    }
    for (int i = 0; i < edits.size(); ++i) {
        // Fields start at y=8 with the same 24-pixel step, so Edit5 is at y=104 and the combo
        // follows at 128.
        QCOMPARE(edits[i]->geometry(), QRect(96, 8 + 24 * i, 337, 21));
        // Above QLineEdit's default limit of 32767, so the 40,000-character value in
        // valuesAreStoredWhole reaches the database whole.
        QVERIFY(edits[i]->maxLength() > 1'000'000);
    }
    QCOMPARE(ui(Form3).ComboBox1->geometry(), QRect(96, 128, 337, 22));
    QVERIFY(!ui(Form3).ComboBox1->isEditable());
    // An item is added only so that the view has a row to measure.
    ui(Form3).ComboBox1->addItem(u"армяне"_s);
    QCOMPARE(ui(Form3).ComboBox1->view()->sizeHintForRow(0), 16);

    const QList<QToolButton *> buttons{ui(Form3).SpeedButton1, ui(Form3).SpeedButton2};
    const QStringList texts{u"ОК"_s, u"Отмена"_s};
    for (int i = 0; i < buttons.size(); ++i) {
        // The two buttons are 96 pixels apart: OK at x=248, Отмена at x=344.
        QCOMPARE(buttons[i]->geometry(), QRect(248 + 96 * i, 160, 89, 33));
        QCOMPARE(buttons[i]->text(), texts[i]);
        QVERIFY(!buttons[i]->icon().isNull());
        QCOMPARE(buttons[i]->focusPolicy(), Qt::TabFocus); // reached by Tab, not by a click
    }
    // Compared with explicit code points, so a Latin "OK" in the button text would not pass.
    QCOMPARE(u"ОК"_s, QString(u"\u041E\u041A"_s)); // Cyrillic О and К

    // Tab goes through the six fields and the two buttons in order, and round.
    const QList<QWidget *> chain{ui(Form3).Edit1,        ui(Form3).Edit2,        ui(Form3).Edit3,
                                 ui(Form3).Edit4,        ui(Form3).Edit5,        ui(Form3).ComboBox1,
                                 ui(Form3).SpeedButton1, ui(Form3).SpeedButton2, ui(Form3).Edit1};
    // The chain ends with Edit1 again, so the last comparison checks that Tab wraps from Отмена to
    // the first field.
    for (int i = 0; i + 1 < chain.size(); ++i)
        QCOMPARE(nextTabStop(chain[i]), chain[i + 1]);
}

void RecordEditorTest::theListComesFromTheProgramFolder()
{
    start();
    // The list was found, so no box was shown.
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
    QStringList items;
    for (int i = 0; i < ui(Form3).ComboBox1->count(); ++i)
        items.append(ui(Form3).ComboBox1->itemText(i));
    QCOMPARE(items, nationalities);
    // With nothing picked yet, the first item is current.
    QCOMPARE(ui(Form3).ComboBox1->currentIndex(), 0);
    // The search window reads the same name from the working folder.
    items.clear();
    // The search window's combo holds the list init() wrote to the working folder, not the program
    // folder's.
    for (int i = 0; i < ui(Form4).ComboBox1->count(); ++i)
        items.append(ui(Form4).ComboBox1->itemText(i));
    QCOMPARE(items, (QStringList{u"чуваши"_s, u"мордва"_s}));
}

void RecordEditorTest::aMissingListIsReportedWithItsFullPath()
{
    // Started without writing the program list, which init() removed.
    QVERIFY(m_windows->start());
    const QString path = QDir(m_windows->programFolder()).filePath(u"diaspor.txt"_s);
    // Dialog lines read "kind|title|text"; the text names the file with its full path inside the
    // program folder.
    const QString report = u"report|"_s + Dialogs::applicationTitle() + u"|Cannot open file "_s + path + u'.';
    QCOMPARE(m_windows->dialogs.lines().first(), report);
    // Without a list the combo is empty and has no current item (-1).
    QCOMPARE(ui(Form3).ComboBox1->count(), 0);
    QCOMPARE(ui(Form3).ComboBox1->currentIndex(), -1);
    // The other windows are still created after the report.
    QVERIFY(Form1 && Form4 && Form5);
}

void RecordEditorTest::addOpensAnEmptyEditor()
{
    start();
    // An Edit comes first, so the Add that follows must replace its title and empty its fields.
    ui(Form1).ListView1->selectRow(1);
    Form1->ToolButton2Click();
    Form1->ToolButton1Click();
    QVERIFY(Form3->isVisible());
    QCOMPARE(Form3->windowTitle(), u"Добавить запись"_s);
    QCOMPARE(ui(Form3).GroupBox1->title(), u"Добавить запись"_s);
    QCOMPARE(editorTexts(), QStringList(5));
    QCOMPARE(Form3->AddMode, 1);
    // Add while open: emptied again, still one window.
    fillEditor({u"x"_s, u"y"_s});
    Form1->ToolButton1Click();
    QCOMPARE(editorTexts(), QStringList(5));
    QVERIFY(Form3->isVisible());
    QVERIFY(Form1->isEnabled());
}

void RecordEditorTest::editCopiesTheRowAsListed()
{
    {
        // The braces end the CatalogueFile before start() opens the catalogue; the record gets
        // only a name and becomes row 3.
        CatalogueFile file(m_windows->cataloguePath());
        file.insert({u"Пустой"_s});
    }
    start();
    ui(Form1).ListView1->selectRow(1);
    Form1->ToolButton2Click();
    QVERIFY(Form3->isVisible());
    QCOMPARE(Form3->windowTitle(), u"Изменить запись"_s);
    QCOMPARE(ui(Form3).GroupBox1->title(), u"Изменить запись"_s);
    QCOMPARE(Form3->AddMode, 0);
    QCOMPARE(editorTexts(), (QStringList{u"Центр"_s, u"Клуб"_s, u"Иванов"_s, u"Казань"_s, u"ул. Баумана, 2"_s}));
    // OK on an unchanged edit stores the shown values, with the record's nationality kept.
    ui(Form3).SpeedButton1->click();
    QCOMPARE(storedRecord(m_ids[1]), u"Центр|Клуб|Иванов|Казань|ул. Баумана, 2|татары"_s);

    // NULL fields arrive as empty texts.
    ui(Form1).ListView1->selectRow(3);
    Form1->ToolButton2Click();
    QCOMPARE(editorTexts(), (QStringList{u"Пустой"_s, {}, {}, {}, {}}));
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

// An edit confirmed without a change writes back exactly the bytes it read:
// a leading byte-order mark is text like any other.
void RecordEditorTest::anUntouchedEditWritesEveryByteBack()
{
    // U+FEFF, the byte-order mark; below it is placed at the start, alone, at the end and doubled.
    const QString mark(QChar(0xFEFF));
    qint64 id = 0;
    {
        CatalogueFile file(m_windows->cataloguePath());
        id = file.insert({mark + u"Клуб"_s, mark, u"Петров"_s + mark, mark + u"Казань"_s, mark + mark + u"ул."_s,
                          mark + u"армяне"_s});
    }
    // hex() makes the comparison one of stored bytes rather than of decoded text.
    const QByteArray query = "select hex(name), hex(type), hex(director), hex(city), hex(address), hex(etn) from org"
                             " where id="
                             + QByteArray::number(id) + ";";
    const std::vector<QStringList> before = CatalogueFile(m_windows->cataloguePath()).rows(query);
    // EFBBBF is the UTF-8 encoding of U+FEFF, so the mark is stored as text at the start of the
    // name.
    QVERIFY(before.front().first().startsWith(u"EFBBBF"_s));
    start();
    // Row 3 is the record inserted above.
    ui(Form1).ListView1->selectRow(3);
    Form1->ToolButton2Click();
    QCOMPARE(ui(Form3).Edit1->text(), mark + u"Клуб"_s);
    QCOMPARE(ui(Form3).Edit4->text(), mark + u"Казань"_s);
    ui(Form3).SpeedButton1->click();
    // Byte for byte the same six columns after OK.
    QCOMPARE(CatalogueFile(m_windows->cataloguePath()).rows(query), before);
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

void RecordEditorTest::editWithoutASelectionOnlyWarns()
{
    start();
    // An Add is started and partly filled before the Edit without a selection.
    Form1->ToolButton1Click();
    fillEditor({u"начато"_s});
    Form1->ToolButton2Click();
    // The warning is the only reaction: the editor keeps add mode, its title and the typed text.
    QCOMPARE(m_windows->dialogs.lines(), QStringList{u"warning|Внимание!|Выберите запись для изменения!"_s});
    QCOMPARE(Form3->AddMode, 1);
    QCOMPARE(Form3->windowTitle(), u"Добавить запись"_s);
    QCOMPARE(ui(Form3).Edit1->text(), u"начато"_s);
}

void RecordEditorTest::theLastOpeningCommandDecides_data()
{
    QTest::addColumn<bool>("editLast");
    QTest::newRow("add, then edit: updates") << true;
    QTest::newRow("edit, then add: inserts") << false;
}

void RecordEditorTest::theLastOpeningCommandDecides()
{
    QFETCH(bool, editLast);
    start();
    // Row 0 is «Союз армян», whose nationality is «армяне».
    ui(Form1).ListView1->selectRow(0);
    if (editLast) {
        Form1->ToolButton1Click();
        Form1->ToolButton2Click();
    } else {
        Form1->ToolButton2Click();
        Form1->ToolButton1Click();
    }
    fillEditor({u"Новое"_s, u"Тип"_s, u"Глава"_s, u"Город"_s, u"Адрес"_s});
    // Attached only now, so the log holds just the statements OK sends.
    StatementLog log(Form1->Db.handle());
    ui(Form3).SpeedButton1->click();
    // An update keeps the record's «армяне»; an insert takes whatever the combo shows after Edit
    // then Add.
    const QString etn = editLast ? u"армяне"_s : ui(Form3).ComboBox1->currentText();
    if (editLast) {
        // After the transaction's begin and the check that the record is as shown.
        QCOMPARE(
            log.statements.value(2),
            u"update org set name='Новое',type='Тип',director='Глава',city='Город',address='Адрес',etn='армяне' where id="_s
                + QString::number(m_ids[0]));
        // An update adds no record.
        QCOMPARE(stored().size(), std::size_t(3));
        QCOMPARE(storedRecord(m_ids[0]), u"Новое|Тип|Глава|Город|Адрес|армяне"_s);
    } else {
        QCOMPARE(
            log.statements.value(1), // after the transaction's begin
            u"insert into org(name,type,director,city,address,etn) values('Новое','Тип','Глава','Город','Адрес','"_s
                + etn + u"');"_s);
        // The insert adds a fourth record, while record 1 stays as it was.
        QCOMPARE(stored().size(), std::size_t(4));
        QCOMPARE(stored().back().mid(1).join(u'|'), u"Новое|Тип|Глава|Город|Адрес|"_s + etn);
        QCOMPARE(storedRecord(m_ids[0]), u"Союз армян|Общество|Петров|Москва|ул. Мира, 1|армяне"_s);
    }
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

void RecordEditorTest::okUpdatesTheRecordTheEditCommandWasGiven_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("another row selected") << u"select"_s;
    QTest::newRow("selection cleared") << u"clear"_s;
    QTest::newRow("list refilled by a search") << u"search"_s;
    QTest::newRow("list emptied") << u"empty"_s;
}

void RecordEditorTest::okUpdatesTheRecordTheEditCommandWasGiven()
{
    QFETCH(QString, meanwhile);
    start();
    // The Edit command is given on row 0, record 1.
    ui(Form1).ListView1->selectRow(0);
    Form1->ToolButton2Click();
    fillEditor({u"A изменён"_s, u"Тип"_s, u"Глава"_s, u"Город"_s, u"Адрес"_s});
    if (meanwhile == u"select"_s) {
        ui(Form1).ListView1->selectRow(1);
    } else if (meanwhile == u"clear"_s) {
        ui(Form1).ListView1->clearSelection();
    } else {
        // The list is emptied; for "search" it is refilled with the one Уфа record, record 3,
        // which then becomes the selection.
        Form1->ClearResults();
        if (meanwhile == u"search"_s) {
            Form1->ExecSql("select * from org where city like '%Уфа%';", 0);
            ui(Form1).ListView1->selectRow(0);
        }
    }
    ui(Form3).SpeedButton1->click();
    // Whatever the list shows or selects by then, only record 1 changes, and the count stays 3.
    QCOMPARE(storedRecord(m_ids[0]), u"A изменён|Тип|Глава|Город|Адрес|армяне"_s);
    QCOMPARE(storedRecord(m_ids[1]), u"Центр|Клуб|Иванов|Казань|ул. Баумана, 2|татары"_s);
    QCOMPARE(storedRecord(m_ids[2]), u"Дом дружбы|Фонд|Сидоров|Уфа|пр. Октября, 3|ассирийцы"_s);
    QCOMPARE(stored().size(), std::size_t(3));
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

void RecordEditorTest::theNationalityOfAnUpdate_data()
{
    QTest::addColumn<int>("row");
    // An empty pick leaves the combo as the Edit command set it.
    QTest::addColumn<QString>("pick"); // empty: the combo is left alone
    QTest::addColumn<QString>("expected");
    // Empty means no current item, which row 498 checks as an index below zero.
    QTest::addColumn<QString>("shownInCombo"); // as the Edit command leaves it
    QTest::newRow("in the list, untouched") << 1 << QString() << u"татары"_s << u"татары"_s;
    // Before the pick the combo shows the record's «татары».
    QTest::newRow("in the list, another picked") << 1 << u"греки"_s << u"греки"_s << u"татары"_s;
    QTest::newRow("in the list, the same picked") << 1 << u"татары"_s << u"татары"_s << u"татары"_s;
    // Not in the list: nothing shows as picked, as nothing would be stored.
    QTest::newRow("not in the list, untouched") << 2 << QString() << u"ассирийцы"_s << QString();
    // «ассирийцы» is not in the list, so the combo shows nothing until «армяне» is picked, and
    // «армяне» is what gets stored.
    QTest::newRow("not in the list, one picked") << 2 << u"армяне"_s << u"армяне"_s << QString();
}

void RecordEditorTest::theNationalityOfAnUpdate()
{
    QFETCH(int, row);
    QFETCH(QString, pick);
    QFETCH(QString, expected);
    QFETCH(QString, shownInCombo);
    start();
    // An earlier use of the editor left another item chosen.
    Form1->ToolButton1Click();
    pickNationality(u"греки"_s);
    // Called directly rather than through a click on the button.
    Form3->SpeedButton2Click();

    ui(Form1).ListView1->selectRow(row);
    Form1->ToolButton2Click();
    QCOMPARE(ui(Form3).ComboBox1->currentText(), shownInCombo);
    // The index is negative exactly when the combo shows nothing.
    QCOMPARE(ui(Form3).ComboBox1->currentIndex() < 0, shownInCombo.isEmpty());
    if (!pick.isEmpty())
        pickNationality(pick);
    ui(Form3).SpeedButton1->click();
    // Rows ordered by id, so index row is the record edited.
    QCOMPARE(stored().at(static_cast<std::size_t>(row)).last(), expected);
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

void RecordEditorTest::addTakesTheCurrentNationality()
{
    start();
    Form1->ToolButton1Click();
    // A first Add shows the list's first item.
    QCOMPARE(ui(Form3).ComboBox1->currentText(), u"армяне"_s);
    fillEditor({u"Первое"_s});
    ui(Form3).SpeedButton1->click();
    // The choice of an edit carries over to the next add.
    ui(Form1).ListView1->selectRow(0);
    Form1->ToolButton2Click();
    pickNationality(u"греки"_s);
    ui(Form3).SpeedButton2->click();
    Form1->ToolButton1Click();
    fillEditor({u"Второе"_s});
    ui(Form3).SpeedButton1->click();
    const std::vector<QStringList> rows = stored();
    // Three records plus the two inserts.
    QCOMPARE(rows.size(), std::size_t(5));
    // The name, four empty fields, then the nationality.
    QCOMPARE(rows[3].mid(1).join(u'|'), u"Первое|||||армяне"_s);
    QCOMPARE(rows[4].mid(1).join(u'|'), u"Второе|||||греки"_s);
    QCOMPARE(rows[0].last(), u"армяне"_s);
}

void RecordEditorTest::addShowsTheLastPickedNationality_data()
{
    // Each step is a command word, with its argument after one space.
    QTest::addColumn<QStringList>("steps"); // "add", "edit <row>", "pick <item>", "cancel"
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing picked yet: the first item") << QStringList{} << u"армяне"_s;
    QTest::newRow("picked in an add") << QStringList{u"add"_s, u"pick греки"_s, u"cancel"_s} << u"греки"_s;
    QTest::newRow("picked in an edit") << QStringList{u"edit 0"_s, u"pick греки"_s, u"cancel"_s} << u"греки"_s;
    // Record 2 shows «татары» in the Edit, yet the next Add shows «греки»: showing a record's
    // value does not count as a pick.
    QTest::newRow("an edit shows its record's, not a pick")
        << QStringList{u"add"_s, u"pick греки"_s, u"cancel"_s, u"edit 1"_s, u"cancel"_s} << u"греки"_s;
    // Record 3's «ассирийцы» is not in the list, so the Edit shows nothing and the Add falls back
    // to the first item.
    QTest::newRow("an edit of one not in the list") << QStringList{u"edit 2"_s, u"cancel"_s} << u"армяне"_s;
}

void RecordEditorTest::addShowsTheLastPickedNationality()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    start();
    for (const QString &step : steps) {
        // The text after the first space: "pick греки" gives «греки», "add" gives an empty string.
        const QString argument = step.section(u' ', 1);
        if (step == u"add"_s) {
            Form1->ToolButton1Click();
        } else if (step.startsWith(u"edit"_s)) {
            ui(Form1).ListView1->selectRow(argument.toInt());
            Form1->ToolButton2Click();
        } else if (step.startsWith(u"pick"_s)) {
            pickNationality(argument);
        } else {
            ui(Form3).SpeedButton2->click();
        }
    }
    // The final Add, whose combo text is what is checked.
    Form1->ToolButton1Click();
    QCOMPARE(ui(Form3).ComboBox1->currentText(), shown);
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

void RecordEditorTest::anEmptyNationalityListStoresAnEmptyNationality_data()
{
    QTest::addColumn<bool>("listFile");
    QTest::newRow("empty file") << true;
    QTest::newRow("no file") << false;
}

void RecordEditorTest::anEmptyNationalityListStoresAnEmptyNationality()
{
    QFETCH(bool, listFile);
    // start({}) writes an empty list file; the other branch starts with no file, which brings the
    // missing-file report.
    if (listFile)
        start({});
    else
        QVERIFY(m_windows->start());
    // Drops that report, so row 593 checks only boxes shown afterwards.
    m_windows->dialogs.clear();
    QCOMPARE(ui(Form3).ComboBox1->count(), 0);
    // All fields empty, on insert and on update; an update of a record that
    // has a nationality keeps it.
    Form1->ToolButton1Click();
    ui(Form3).SpeedButton1->click();
    // Record 3 edited to all-empty fields keeps «ассирийцы» (row 590).
    ui(Form1).ListView1->selectRow(2);
    Form1->ToolButton2Click();
    fillEditor({});
    ui(Form3).SpeedButton1->click();
    // Row 3 is the record just inserted; OK on it unchanged.
    ui(Form1).ListView1->selectRow(3);
    Form1->ToolButton2Click();
    ui(Form3).SpeedButton1->click();
    QCOMPARE(storedRecord(m_ids[2]), u"|||||ассирийцы"_s);
    // The new record stores six empty fields.
    QCOMPARE(stored().back().mid(1).join(u'|'), u"|||||"_s);
    QCOMPARE(stored().size(), std::size_t(4));
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

void RecordEditorTest::valuesAreStoredWhole_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("quotes") << u"O'Brien \"Клуб\" ''"_s;
    QTest::newRow("statement") << u"'); drop table org; --"_s;
    QTest::newRow("update tail") << u"' where id=1 or 1=1; --"_s;
    QTest::newRow("outside Windows-1251") << u"Ἑλλάς • 中文 😀 ǅ"_s;
    QTest::newRow("backslash and percent") << u"\\% _ \\'"_s;
    // Longer than QLineEdit's default limit of 32767 characters.
    QTest::newRow("very long") << QString(40'000, u'я');
}

void RecordEditorTest::valuesAreStoredWhole()
{
    QFETCH(QString, value);
    start();
    // Each field gets a different suffix, so a value stored in the wrong column would show.
    const QStringList values{value, value + u'1', value + u'2', value + u'3', value + u'4'};
    Form1->ToolButton1Click();
    fillEditor(values);
    QCOMPARE(editorTexts(), values);
    ui(Form3).SpeedButton1->click();
    // The same values are then written over record 2 by an update.
    ui(Form1).ListView1->selectRow(1);
    Form1->ToolButton2Click();
    fillEditor(values);
    ui(Form3).SpeedButton1->click();
    // On failure, the message lists the dialog lines that were shown.
    QVERIFY2(m_windows->dialogs.boxes.isEmpty(), qPrintable(m_windows->dialogs.lines().join(u'\n')));
    const QString expected = values.join(u'|');
    QCOMPARE(storedRecord(m_ids[1]), expected + u"|татары"_s);
    // The new record's six fields begin with the five values; its nationality follows.
    QVERIFY(stored().back().mid(1).join(u'|').startsWith(expected + u'|'));
    // Record 1 is unchanged, including after the "update tail" value.
    QCOMPARE(storedRecord(m_ids[0]), u"Союз армян|Общество|Петров|Москва|ул. Мира, 1|армяне"_s);
    // Shown unchanged after the refresh.
    const QStringList rows = listedRows();
    // Three records plus the insert.
    QCOMPARE(rows.size(), 4);
    QVERIFY(rows[1].startsWith(QString::number(m_ids[1]) + u'|' + expected + u'|'));
    // section drops the first field, the new record's id.
    QVERIFY(rows[3].section(u'|', 1).startsWith(expected + u'|'));
}

void RecordEditorTest::okRefreshesTheMainWindowWhateverTheOutcome_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("refused");
    QTest::newRow("insert") << true << false;
    QTest::newRow("insert refused") << true << true;
    QTest::newRow("update") << false << false;
    QTest::newRow("update refused") << false << true;
}

void RecordEditorTest::okRefreshesTheMainWindowWhateverTheOutcome()
{
    QFETCH(bool, adding);
    QFETCH(bool, refused);
    if (refused) {
        CatalogueFile file(m_windows->cataloguePath());
        // Each trigger aborts the statement with its message, so both an insert and an update
        // fail.
        file.exec(
            "create trigger no_insert before insert on org begin select raise(abort, 'записи не меняются'); end;"
            "create trigger no_update before update on org begin select raise(abort, 'записи не меняются'); end;");
    }
    start();
    // The tree is checked only if it has items after start.
    const bool treeBuilt = ui(Form1).TreeView1->topLevelItemCount() > 0;
    // The list narrowed to one record, as a search or the tree leaves it.
    Form1->ClearResults();
    Form1->ExecSql("select * from org where city='Казань';", 0);
    ui(Form1).ListView1->selectRow(0);
    if (adding)
        Form1->ToolButton1Click();
    else
        Form1->ToolButton2Click();
    fillEditor({u"Новое"_s, u"Тип"_s, u"Глава"_s, u"Новгород"_s, u"Адрес"_s});
    // Attached just before OK, so the log holds only what the store and the refresh send.
    StatementLog log(Form1->Db.handle());
    ui(Form3).SpeedButton1->click();

    // Right after the store's transaction ends, committed or taken back.
    const qsizetype select = log.statements.indexOf(u"Select * from org;"_s);
    // At least one statement precedes it, so select - 1 is a valid index.
    QVERIFY(select >= 1);
    QVERIFY2(log.statements[select - 1] == u"commit;"_s || log.statements[select - 1] == u"rollback;"_s,
             qPrintable(log.statements.join(u'\n')));
    QVERIFY(!Form3->isVisible());
    // A refused store shows the trigger's message in a plain box.
    QCOMPARE(m_windows->dialogs.lines(),
             refused ? QStringList{u"plain|"_s + Dialogs::applicationTitle() + u"|записи не меняются"_s}
                     : QStringList{});
    // Only a successful insert adds a row: 4 rows then, 3 otherwise.
    const int expectedRows = adding && !refused ? 4 : 3;
    QCOMPARE(Form1->resultList()->rowCount(), expectedRows);
    // Ids holds one id for each listed row.
    QCOMPARE(Form1->Ids.size(), std::size_t(expectedRows));
    if (treeBuilt)
        QCOMPARE(treeLines(ui(Form1).TreeView1).contains(u"Новгород"_s), !refused);
}

void RecordEditorTest::cancelAndTheCloseBoxStoreNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Отмена") << false;
    QTest::newRow("close box") << true;
}

void RecordEditorTest::cancelAndTheCloseBoxStoreNothing()
{
    QFETCH(bool, closeBox);
    start();
    const std::vector<QStringList> before = stored();
    ui(Form1).ListView1->selectRow(0);
    Form1->ToolButton2Click();
    fillEditor({u"не сохранять"_s});
    // Attached after the fill, so any statement would come from closing.
    StatementLog log(Form1->Db.handle());
    if (closeBox)
        QVERIFY(Form3->close());
    else
        ui(Form3).SpeedButton2->click();
    QVERIFY(!Form3->isVisible());
    // Closing sends no statement at all, not even a begin.
    QVERIFY(log.statements.isEmpty());
    QCOMPARE(stored(), before);
    // Hiding resets nothing.
    QCOMPARE(ui(Form3).Edit1->text(), u"не сохранять"_s);
    QCOMPARE(Form3->AddMode, 0);
}

void RecordEditorTest::theHiddenMenuCommandsOpenTheEditor()
{
    start();
    ui(Form1).N8->trigger();
    QVERIFY(Form3->isVisible());
    QCOMPARE(Form3->AddMode, 1);
    ui(Form3).SpeedButton2->click();
    ui(Form1).N9->trigger();
    QCOMPARE(m_windows->dialogs.lines(), QStringList{u"warning|Внимание!|Выберите запись для изменения!"_s});
    // Row 0 is «Союз армян», whose name Edit1 must then show.
    ui(Form1).ListView1->selectRow(0);
    ui(Form1).N9->trigger();
    QVERIFY(Form3->isVisible());
    QCOMPARE(Form3->AddMode, 0);
    QCOMPARE(ui(Form3).Edit1->text(), u"Союз армян"_s);
}

void RecordEditorTest::closingTheMainWindowEndsTheRunWithTheEditorShown()
{
    start();
    // Closing windows alone must not quit the application; the run ends through the helper below.
    QApplication::setQuitOnLastWindowClosed(false);
    Form1->show();
    Form4->show();
    Form1->ToolButton1Click();
    QVERIFY(Form3->isVisible());
    // 0 means the run ends normally while the editor is still shown.
    QCOMPARE(exitStatusAfterClosingTheMainWindow(), 0);
}

void RecordEditorTest::completionsAreOfferedOnceInTheFormsFont()
{
    // Added before start so the completions can hold them.
    addClubsInFurtherCities(*m_windows);
    start();
    Form1->ToolButton1Click();
    // The editor must be the active window for focus and the popup to work.
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    QLineEdit *type = ui(Form3).Edit2;
    // Focus as a mouse click would give it.
    type->setFocus(Qt::MouseFocusReason);
    typeText(type, u"клу"_s);
    const QAbstractItemView *popup = type->completer()->popup();
    // Polls until the popup opens.
    QTRY_VERIFY(popup->isVisible());
    // Each spelling the catalogue holds, once, however many cities hold it.
    QCOMPARE(shownItems(popup), (QStringList{u"Клуб"_s, u"клуб"_s, u"Клубный дом"_s}));
    // The popup uses the editor's font.
    QCOMPARE(popup->font(), Form3->font());
}

void RecordEditorTest::aWholeValueTypedThenTheNextFieldClicked_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("nextField");
    // Index 2 is the type and 4 the city.
    QTest::addColumn<int>("column"); // of the stored row: id, name, type, director, city, address, etn
    // Below «Тип:» the open list would offer «Клуб», «клуб» and «Клубный дом».
    QTest::newRow("a type") << u"Edit2"_s << u"Клуб"_s << u"Edit3"_s << 2;
    QTest::newRow("its other letter case") << u"Edit2"_s << u"клуб"_s << u"Edit3"_s << 2;
    // «Казань» comes from the record init() wrote.
    QTest::newRow("a city") << u"Edit4"_s << u"Казань"_s << u"Edit5"_s << 4;
}

// As a person fills the editor with the mouse: the value typed is the one
// stored, and the click goes where it was aimed.
void RecordEditorTest::aWholeValueTypedThenTheNextFieldClicked()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, nextField);
    QFETCH(int, column);
    addClubsInFurtherCities(*m_windows);
    start();
    Form1->ToolButton1Click();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    // Wholly on the test's small screen, where the list opens below the field
    // as on a person's.
    Form3->move(Form3->screen()->availableGeometry().topLeft());
    // Gives the new record a name.
    ui(Form3).Edit1->setText(u"Новый дом"_s);
    auto *typed = Form3->findChild<QLineEdit *>(field);
    auto *next = Form3->findChild<QLineEdit *>(nextField);
    // Through the window system, which gives a click to whatever is shown at
    // that place, as it does a person's.
    const auto clickOn = [](QWidget *widget) {
        // The click is sent to the window at the widget's centre, mapped into Form3's coordinates,
        // so it lands on whatever is shown there, an open popup included.
        QTest::mouseClick(Form3->windowHandle(), Qt::LeftButton, {}, widget->mapTo(Form3, widget->rect().center()));
    };
    clickOn(typed);
    // All but the last letter, e.g. «Клу» of «Клуб», which opens the popup.
    typeText(typed, value.chopped(1));
    const QAbstractItemView *popup = typed->completer()->popup();
    QTRY_VERIFY(popup->isVisible());
    // The last letter completes the value; the popup must then be closed, so nothing covers the
    // next field.
    typeText(typed, value.last(1));
    QVERIFY(!popup->isVisible());

    clickOn(next);
    // The click on the next field reaches it and moves the focus there.
    QCOMPARE(QApplication::focusWidget(), next);
    // The typed value was not replaced by a completion.
    QCOMPARE(typed->text(), value);
    ui(Form3).SpeedButton1->click();
    // back() is the new record; column picks its type or city.
    QCOMPARE(stored().back().value(column), value);
}

// Creates the application object and runs the slots in declaration order.
QTEST_MAIN(RecordEditorTest)
#include "tst_recordeditor.moc"
