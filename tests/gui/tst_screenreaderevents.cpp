// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told as the person moves: a closed drop-down list
// whose item the keys change is told with its new item, in both windows that
// have one; nothing is told when the item stays, when the program itself sets
// it, or when no screen reader listens.
#include "support/gui/Controls.h"
#include "support/gui/ScreenReaderListening.h"
#include "support/gui/WindowTest.h"
#include "ui/accessibility/CurrentItemAnnouncement.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class Window { Search, RecordEditor };

QComboBox *openWithTheKeyboardInItsList(Window window)
{
    QWidget *form = nullptr;
    QComboBox *list = nullptr;
    if (window == Window::Search) {
        Form1->ToolButton4Click();
        form = Form4;
        list = ui(Form4).ComboBox1;
    } else {
        Form1->ToolButton1Click();
        form = Form3;
        list = ui(Form3).ComboBox1;
    }
    if (!QTest::qWaitForWindowActive(form))
        return nullptr;
    list->setFocus(Qt::TabFocusReason);
    return list->hasFocus() ? list : nullptr;
}

// The focus moves told on the box or on the list it opens.
QList<QObject *> movesOn(const QComboBox *list)
{
    QList<QObject *> moves;
    for (QObject *object : ScreenReaderListening::focusMoves()) {
        if (object == list || object == list->view())
            moves.append(object);
    }
    return moves;
}

} // namespace

class ScreenReaderEventsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aClosedDropDownListTellsItsNewItem_data();
    void aClosedDropDownListTellsItsNewItem();
    void anItemTheProgramSetsIsNotTold();

private:
    std::unique_ptr<WindowTest> m_windows;
};

void ScreenReaderEventsTest::init()
{
    m_windows = std::make_unique<WindowTest>();
    const QStringList nationalities{u"Абхазы"_s, u"Армяне"_s, u"Татары"_s};
    m_windows->writeWorkingList(nationalities);
    m_windows->writeProgramList(nationalities);
    m_windows->writeCatalogue(
        {{u"Союз армян"_s, u"Общество"_s, u"Петров"_s, u"Орёл"_s, u"ул. Мира, 1"_s, u"Армяне"_s}});
    QVERIFY(m_windows->start());
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void ScreenReaderEventsTest::cleanup()
{
    const QStringList boxes = m_windows->dialogs.lines();
    m_windows.reset();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
}

void ScreenReaderEventsTest::aClosedDropDownListTellsItsNewItem_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<bool>("screenReader");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("told");
    const std::pair<Window, const char *> windows[] = {{Window::Search, "search window"},
                                                       {Window::RecordEditor, "record editor"}};
    for (const auto &[window, name] : windows) {
        QTest::addRow("%s: Down", name) << window << true << int(Qt::Key_Down) << u"Армяне"_s << true;
        QTest::addRow("%s: End", name) << window << true << int(Qt::Key_End) << u"Татары"_s << true;
        QTest::addRow("%s: a letter", name) << window << true << int(u'Т') << u"Татары"_s << true;
        QTest::addRow("%s: Up on the first item", name) << window << true << int(Qt::Key_Up) << u"Абхазы"_s << false;
        QTest::addRow("%s: Down, no screen reader", name)
            << window << false << int(Qt::Key_Down) << u"Армяне"_s << false;
    }
}

void ScreenReaderEventsTest::aClosedDropDownListTellsItsNewItem()
{
    QFETCH(Window, window);
    QFETCH(bool, screenReader);
    QFETCH(int, key);
    QFETCH(QString, item);
    QFETCH(bool, told);
    const ScreenReaderListening listening(screenReader);
    QComboBox *list = openWithTheKeyboardInItsList(window);
    QVERIFY(list != nullptr);
    QCOMPARE(list->currentText(), u"Абхазы"_s);
    ScreenReaderListening::told.clear();

    const bool letter = key <= 0xFFFF && QChar(char16_t(key)).isLetter();
    if (letter) // a Cyrillic letter, which keyClick cannot type
        QTest::sendKeyEvent(QTest::Click, list, Qt::Key(key), QChar(char16_t(key)).toLower(), {});
    else
        QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(list->currentText(), item);
    QVERIFY(!list->view()->isVisible());
    QTest::qWait(PauseBetweenTwoFocusEvents + 100);

    // The last word is what is heard: the list the box opens, then the box
    // with its new item. (Qt tells of its list's items on its own as a
    // letter searches them.)
    const QList<QObject *> moves = movesOn(list);
    if (told)
        QCOMPARE(moves.mid(moves.size() - 2), (QList<QObject *>{list->view(), list}));
    else
        QVERIFY(!moves.contains(list));
}

// The record editor shows the record's own nationality when it opens: no
// news of the person's, while the editor's list may have the keyboard.
void ScreenReaderEventsTest::anItemTheProgramSetsIsNotTold()
{
    const ScreenReaderListening listening;
    QComboBox *list = openWithTheKeyboardInItsList(Window::RecordEditor);
    QVERIFY(list != nullptr);
    ScreenReaderListening::told.clear();
    ui(Form1).ListView1->selectRow(0);
    Form1->ToolButton2Click();
    QCOMPARE(list->currentText(), u"Армяне"_s);
    QTest::qWait(PauseBetweenTwoFocusEvents + 100);
    QVERIFY(!movesOn(list).contains(list));
}

QTEST_MAIN(ScreenReaderEventsTest)
#include "tst_screenreaderevents.moc"
