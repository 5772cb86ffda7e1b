// SPDX-License-Identifier: GPL-3.0-or-later
// The search window: its layout, the text search in each column, the
// nationality filter, and the nationality list read at start-up.
#include "support/gui/Controls.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/WindowTest.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit4.h"

#include <QAbstractItemView>
#include <QTest>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// "Армяне", "армяне", "армяне " and a blank line.
const QStringList nationalities{u"Армяне"_s, u"армяне"_s, u"армяне "_s, u""_s};

} // namespace

// Each test starts the program itself through start(), with only the records it needs;
// aMissingListIsReportedAndStartUpGoesOn builds its WindowTest by hand. There is therefore no init
// slot.
class SearchTest : public QObject
{
    Q_OBJECT

private slots:
    // Leftover message boxes are not asserted here. Each test that cares compares
    // m_windows->dialogs itself before this runs.
    void cleanup();

    void layout_data();
    void layout();
    void controlsAndTheirSettings();
    void theNationalityListIsReadAtStartUp();
    void aMissingListIsReportedAndStartUpGoesOn();
    void eachRadioButtonSearchesItsOwnColumn_data();
    void eachRadioButtonSearchesItsOwnColumn();
    void fragments_data();
    void fragments();
    void anOverLongPatternShowsTheEnginesText();
    void theFilterIsEquality_data();
    void theFilterIsEquality();
    void hidingAndShowingKeepsTheState();

private:
    // Start-up in a fresh working folder holding these records and this list.
    void start(const std::vector<OrgRecord> &records);
    // A null column leaves whichever radio button is already checked; at start-up that is
    // RadioButton1, the name column.
    void search(const QString &text, QRadioButton *column = nullptr);

    std::unique_ptr<WindowTest> m_windows;
};

// Both the working list and the program list get the same four lines.
// aMissingListIsReportedAndStartUpGoesOn shows that the search window reads the working one.
void SearchTest::start(const std::vector<OrgRecord> &records)
{
    m_windows = std::make_unique<WindowTest>();
    m_windows->writeWorkingList(nationalities);
    m_windows->writeProgramList(nationalities);
    m_windows->writeCatalogue(records);
    QVERIFY(m_windows->start());
    // Start-up must raise no box at all, so a broken list or catalogue shows up here with the
    // recorded lines as the message, not later as a wrong row.
    QVERIFY2(m_windows->dialogs.boxes.isEmpty(), qPrintable(m_windows->dialogs.lines().join(u'\n')));
    Form1->show();
    // This opens the search window, so every test below begins with Form4 visible.
    Form1->ToolButton4Click();
    QVERIFY(Form4->isVisible());
}

void SearchTest::search(const QString &text, QRadioButton *column)
{
    if (column != nullptr)
        QTest::mouseClick(column, Qt::LeftButton, {}, QPoint(6, column->height() / 2)); // on the circle
    ui(Form4).Edit1->setText(text);
    // SpeedButton1 takes no focus, as controlsAndTheirSettings checks, so this click runs the
    // search without moving the keyboard out of the edit.
    QTest::mouseClick(ui(Form4).SpeedButton1, Qt::LeftButton);
}

void SearchTest::cleanup()
{
    m_windows.reset();
}

void SearchTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *name, const char *parent, QRect geometry, const QString &text) {
        // The row tag doubles as the object name that layout() looks up.
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry << text;
    };
    // Geometry is in pixels relative to the parent. GroupBox1 ends at y 0+161 = 161 while
    // GroupBox2 begins at 160, so the two boxes share one pixel row.
    row("GroupBox1", "TForm4", {0, 0, 329, 161}, u"Поиск"_s);
    row("Label1", "GroupBox1", {8, 16, 78, 13}, u"Строка поиска:"_s);
    row("Edit1", "GroupBox1", {88, 16, 233, 21}, u""_s);
    row("Label2", "GroupBox1", {8, 40, 90, 13}, u"Критерий поиска:"_s);
    row("RadioButton1", "GroupBox1", {8, 56, 113, 17}, u"Наименование"_s);
    row("RadioButton2", "GroupBox1", {8, 72, 113, 17}, u"Тип"_s);
    row("RadioButton3", "GroupBox1", {8, 88, 113, 17}, u"Председатель"_s);
    row("RadioButton4", "GroupBox1", {8, 104, 113, 17}, u"Город"_s);
    row("RadioButton5", "GroupBox1", {8, 120, 113, 17}, u"Адрес"_s);
    row("SpeedButton1", "GroupBox1", {224, 120, 89, 33}, u"Поиск"_s);
    row("GroupBox2", "TForm4", {0, 160, 329, 89}, u"Показать диаспоры:"_s);
    row("ComboBox1", "GroupBox2", {8, 16, 313, 22}, u""_s);
    row("SpeedButton2", "GroupBox2", {224, 48, 89, 33}, u"Показать"_s);
}

void SearchTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    // The window's frame: tst_toolwindows.
    start({});
    // findChild searches recursively, so controls nested in either group box are found by name
    // alone.
    auto *control = Form4->findChild<QWidget *>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    // Group boxes keep their caption in "title", the rest in "text". ComboBox1 has no "text"
    // property, so property() gives an invalid value whose string is empty and matches the
    // expected "".
    QCOMPARE(control->property(control->metaObject()->indexOfProperty("title") >= 0 ? "title" : "text").toString(),
             text);
}

void SearchTest::controlsAndTheirSettings()
{
    start({});
    // A label's buddy is where its mnemonic sends the keyboard: the search edit for Label1, the
    // first radio button for Label2.
    QCOMPARE(ui(Form4).Label1->buddy(), ui(Form4).Edit1);
    QCOMPARE(ui(Form4).Label2->buddy(), ui(Form4).RadioButton1);
    // Qt's line edit would cut the text at 32,767 characters.
    QCOMPARE(ui(Form4).Edit1->maxLength(), std::numeric_limits<int>::max());
    const QList<QRadioButton *> radios{ui(Form4).RadioButton1, ui(Form4).RadioButton2, ui(Form4).RadioButton3,
                                       ui(Form4).RadioButton4, ui(Form4).RadioButton5};
    QVERIFY(ui(Form4).RadioButton1->isChecked());
    // (6, 8) lands on the indicator of a 17-pixel-high button, near its vertical middle.
    QTest::mouseClick(ui(Form4).RadioButton3, Qt::LeftButton, {}, QPoint(6, 8));
    // The buttons are exclusive: after the click, exactly one of the five, RadioButton3, is
    // checked.
    for (QRadioButton *radio : radios)
        QCOMPARE(radio->isChecked(), radio == ui(Form4).RadioButton3);
    QVERIFY(!ui(Form4).ComboBox1->isEditable());
    QCOMPARE(ui(Form4).ComboBox1->maxVisibleItems(), 8);
    // The two items are appended after the four lines read at start-up; row 0 is still "Армяне".
    ui(Form4).ComboBox1->addItems({u"армяне"_s, u"татары"_s});
    const QAbstractItemView *items = ui(Form4).ComboBox1->view();
    QCOMPARE(items->sizeHintForRow(0), 16);
    // Both speed buttons are checked alike: no keyboard focus, an icon beside the text at 28×28,
    // and no shortcut.
    for (QToolButton *button : {ui(Form4).SpeedButton1, ui(Form4).SpeedButton2}) {
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(button->iconSize(), QSize(28, 28));
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->shortcut().isEmpty());
    }
}

void SearchTest::theNationalityListIsReadAtStartUp()
{
    start({});
    // All four lines are kept as read. Case variants are not merged, the trailing space of item 2
    // stays, and the blank line becomes item 3.
    QCOMPARE(ui(Form4).ComboBox1->count(), 4);
    QCOMPARE(ui(Form4).ComboBox1->itemText(0), u"Армяне"_s);
    QCOMPARE(ui(Form4).ComboBox1->itemText(3), u""_s);
    QCOMPARE(ui(Form4).ComboBox1->currentIndex(), 0);
}

void SearchTest::aMissingListIsReportedAndStartUpGoesOn()
{
    // start() is not used because it writes the working list and fails on any start-up box.
    m_windows = std::make_unique<WindowTest>();
    m_windows->removeWorkingList();
    // The record editor finds its own list beside the program.
    m_windows->writeProgramList(nationalities);
    // Three records: one with an empty nationality, one with none at all (NULL), and one with
    // "армяне".
    m_windows->writeCatalogue({
        {u"с пустой"_s, {}, {}, {}, {}, u""_s},
        {u"без"_s},
        {u"армянская"_s, {}, {}, {}, {}, u"армяне"_s},
    });
    QVERIFY(m_windows->start());
    // Exactly one box: a report, with the application title, naming the missing list.
    QCOMPARE(m_windows->dialogs.lines(),
             QStringList{u"report|"_s + Dialogs::applicationTitle() + u"|Cannot open file diaspor.txt."_s});
    Form1->show();
    QVERIFY(Form1->isVisible());
    // A missing list does not stop the catalogue from loading; all three records are still listed.
    QCOMPARE(listedIdsAndNames(Form1).size(), 3);
    // With nothing read, the box is empty and has no current item (-1).
    QCOMPARE(ui(Form4).ComboBox1->count(), 0);
    QCOMPARE(ui(Form4).ComboBox1->currentIndex(), -1);

    Form1->ToolButton4Click();
    QTest::mouseClick(ui(Form4).SpeedButton2, Qt::LeftButton);
    // Showing with an empty box lists only the record whose nationality is the empty string. The
    // NULL one and "армяне" are left out.
    QCOMPARE(listedIdsAndNames(Form1), QStringList{u"1|с пустой"_s});
    // Still only the one start-up box: pressing Показать here raises none.
    QCOMPARE(m_windows->dialogs.boxes.size(), 1);
}

void SearchTest::eachRadioButtonSearchesItsOwnColumn_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("found");
    // The number picks RadioButtonN. Every record carries "ключ" only in its own column, with "-"
    // in the others, and "ключ" as its nationality too, so a search of the nationality would list
    // all five.
    QTest::newRow("Наименование") << 1 << u"1|ключ в имени"_s;
    QTest::newRow("Тип") << 2 << u"2|тип"_s;
    QTest::newRow("Председатель") << 3 << u"3|председатель"_s;
    QTest::newRow("Город") << 4 << u"4|город"_s;
    QTest::newRow("Адрес") << 5 << u"5|адрес"_s;
}

void SearchTest::eachRadioButtonSearchesItsOwnColumn()
{
    QFETCH(int, button);
    QFETCH(QString, found);
    start({
        {u"ключ в имени"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"ключ"_s},
        {u"тип"_s, u"ключевой"_s, u"-"_s, u"-"_s, u"-"_s, u"ключ"_s},
        {u"председатель"_s, u"-"_s, u"Ключников"_s, u"-"_s, u"-"_s, u"ключ"_s},
        {u"город"_s, u"-"_s, u"-"_s, u"Ключи"_s, u"-"_s, u"ключ"_s},
        {u"адрес"_s, u"-"_s, u"-"_s, u"-"_s, u"ул. Ключевая"_s, u"ключ"_s},
    });
    // Rows of an earlier command go; the tree's selection stays as it is.
    Form1->ToolButton5Click();
    // The tree's selection is taken before the search so it can be compared after.
    const QList<QTreeWidgetItem *> treeSelection = ui(Form1).TreeView1->selectedItems();
    const auto radio = Form4->findChild<QRadioButton *>(u"RadioButton"_s + QString::number(button));
    search(u"ключ"_s, radio);
    QCOMPARE(listedIdsAndNames(Form1), QStringList{found});
    QCOMPARE(ui(Form1).TreeView1->selectedItems(), treeSelection);
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

void SearchTest::fragments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // Record 6 has a NULL name, so it is never found, not even by "%". Record 5 has an empty name,
    // so it is found by "" and "%" but not by "_", which needs one character; hence first(4).
    const QStringList withAName{u"1|Москва центр"_s, u"2|ЁЛКА"_s, u"3|MOSCOW club"_s, u"4|O'Brien клуб"_s, u"5|"_s};
    QTest::newRow("empty text: every name that is not NULL") << u""_s << withAName;
    QTest::newRow("% alone: the same") << u"%"_s << withAName;
    QTest::newRow("_ alone: at least one character") << u"_"_s << withAName.first(4);
    // Record 6 has "Москва" only as its type, and the name column is searched, so "москва" finds
    // record 1 alone.
    QTest::newRow("москва finds Москва") << u"москва"_s << QStringList{u"1|Москва центр"_s};
    QTest::newRow("ёлка finds ЁЛКА") << u"ёлка"_s << QStringList{u"2|ЁЛКА"_s};
    QTest::newRow("елка finds ЁЛКА: ё is е") << u"елка"_s << QStringList{u"2|ЁЛКА"_s};
    QTest::newRow("ASCII in either case") << u"moscow"_s << QStringList{u"3|MOSCOW club"_s};
    QTest::newRow("% inside") << u"мо%цен"_s << QStringList{u"1|Москва центр"_s};
    QTest::newRow("_ inside") << u"ёл_а"_s << QStringList{u"2|ЁЛКА"_s};
    QTest::newRow("a quote") << u"o'b"_s << QStringList{u"4|O'Brien клуб"_s};
    // The text goes in unchanged: " центр" matches the space inside "Москва центр", while "центр "
    // finds nothing because that name ends at "центр".
    QTest::newRow("spaces belong to the fragment") << u" центр"_s << QStringList{u"1|Москва центр"_s};
    QTest::newRow("nothing found") << u"центр "_s << QStringList{};
}

void SearchTest::fragments()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    start({
        {u"Москва центр"_s},
        {u"ЁЛКА"_s},
        {u"MOSCOW club"_s},
        {u"O'Brien клуб"_s},
        {u""_s},
        {std::nullopt, u"Москва"_s},
    });
    // No column is given, so RadioButton1, the name column, is searched.
    search(text);
    QCOMPARE(listedIdsAndNames(Form1), found);
    QVERIFY2(m_windows->dialogs.boxes.isEmpty(), qPrintable(m_windows->dialogs.lines().join(u'\n')));
}

void SearchTest::anOverLongPatternShowsTheEnginesText()
{
    start({{u"x"_s}, {u"xx"_s}});
    // Both records are listed before the search; the failed search must leave none.
    QCOMPARE(listedIdsAndNames(Form1).size(), 2);
    // 49,999 letters and the two "%": 50,001 bytes of pattern, more than Qt's
    // line edit would take unless told otherwise.
    const QString text(49999, u'x');
    QTest::mouseClick(ui(Form4).Edit1, Qt::LeftButton);
    // The first 100 characters are typed key by key, so the edit really takes the text from the
    // keyboard.
    QTest::keyClicks(ui(Form4).Edit1, text.first(100));
    ui(Form4).Edit1->insert(text.sliced(100)); // typing the rest key by key would take minutes
    // The full 49,999 characters arrive uncut, thanks to the raised maxLength.
    QCOMPARE(ui(Form4).Edit1->text(), text);
    QTest::mouseClick(ui(Form4).SpeedButton1, Qt::LeftButton);
    QCOMPARE(m_windows->dialogs.lines(),
             QStringList{u"plain|"_s + Dialogs::applicationTitle() + u"|LIKE or GLOB pattern too complex"_s});
    QCOMPARE(listedIdsAndNames(Form1), QStringList{});
    // The failed search empties the list and Ids; the two earlier rows do not stay.
    QVERIFY(Form1->Ids.empty());
}

void SearchTest::theFilterIsEquality_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("found");
    // The item number is the line's position in the list. Equality is exact, so "Армяне" finds
    // only "заглавная": not "строчная", and not "прописные" with "АРМЯНЕ".
    QTest::newRow("Армяне") << 0 << QStringList{u"3|заглавная"_s};
    QTest::newRow("армяне") << 1 << QStringList{u"1|строчная"_s};
    QTest::newRow("армяне with a trailing space") << 2 << QStringList{u"2|с пробелом"_s};
    // The blank line finds the record with an empty nationality but not "без", whose nationality
    // is NULL.
    QTest::newRow("the blank line") << 3 << QStringList{u"5|пустая"_s};
}

void SearchTest::theFilterIsEquality()
{
    QFETCH(int, item);
    QFETCH(QStringList, found);
    start({
        {u"строчная"_s, {}, {}, {}, {}, u"армяне"_s},
        {u"с пробелом"_s, {}, {}, {}, {}, u"армяне "_s},
        {u"заглавная"_s, {}, {}, {}, {}, u"Армяне"_s},
        {u"прописные"_s, {}, {}, {}, {}, u"АРМЯНЕ"_s},
        {u"пустая"_s, {}, {}, {}, {}, u""_s},
        {u"без"_s},
    });
    // The item is set directly, not by a person's keys, and the filter takes whatever is current.
    ui(Form4).ComboBox1->setCurrentIndex(item);
    QTest::mouseClick(ui(Form4).SpeedButton2, Qt::LeftButton);
    QCOMPARE(listedIdsAndNames(Form1), found);
    QVERIFY(m_windows->dialogs.boxes.isEmpty());
}

void SearchTest::hidingAndShowingKeepsTheState()
{
    start({{u"Москва"_s, {}, {}, u"Москва"_s}});
    QTest::keyClicks(ui(Form4).Edit1, u" mos "_s);
    QTest::mouseClick(ui(Form4).RadioButton4, Qt::LeftButton, {}, QPoint(6, 8));
    ui(Form4).ComboBox1->setCurrentIndex(2);
    // close() returns true, so the close is accepted. The search window hides while the main
    // window stays.
    QVERIFY(Form4->close());
    QVERIFY(!Form4->isVisible());
    QVERIFY(Form1->isVisible());
    Form1->ToolButton4Click();
    QVERIFY(Form4->isVisible());
    // Reopening keeps the typed text with both of its spaces, the checked column and the chosen
    // item.
    QCOMPARE(ui(Form4).Edit1->text(), u" mos "_s);
    QVERIFY(ui(Form4).RadioButton4->isChecked());
    QVERIFY(!ui(Form4).RadioButton1->isChecked());
    QCOMPARE(ui(Form4).ComboBox1->currentIndex(), 2);
    // Still four items: reopening does not read the list again into the box.
    QCOMPARE(ui(Form4).ComboBox1->count(), 4);
}

QTEST_MAIN(SearchTest)
#include "tst_search.moc"
