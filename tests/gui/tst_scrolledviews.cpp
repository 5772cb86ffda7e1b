// SPDX-License-Identifier: GPL-3.0-or-later
// Every way a person comes into the list or the tree leaves it where they
// scrolled it and selects what they chose: a click selects the row under the
// pointer, a key brings them to the rows they see, the window coming back
// moves nothing. Each way is tried after the view was refilled behind the
// person's back and scrolled, with and without a screen reader listening.
#include "support/gui/Controls.h"
#include "support/gui/ScreenReaderListening.h"
#include "support/gui/WindowTest.h"
#include "ui/accessibility/ReportList.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit4.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class View { List, Tree };
enum class Way { ClickOnAFarRow, ScrollBarArrow, Tab, ShiftTab, BackFromTheSearchWindow };

constexpr int RecordsInKazan = 300;
constexpr int OtherCities = 300;
constexpr int ScrolledTo = 100;

QAbstractItemView *viewOf(View view)
{
    if (view == View::List)
        return ui(Form1).ListView1;
    return ui(Form1).TreeView1;
}

QAbstractItemView *otherViewOf(View view)
{
    return viewOf(view == View::List ? View::Tree : View::List);
}

// The row a person sees at the top of the view.
int firstVisibleRow(const QAbstractItemView *view)
{
    return view->indexAt(QPoint(0, 0)).row();
}

void clickRow(QAbstractItemView *view, int row)
{
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

void pressTheScrollBarsDownArrow(QAbstractItemView *view)
{
    QScrollBar *bar = view->verticalScrollBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const QRect arrow = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar);
    QVERIFY(!arrow.isEmpty());
    QTest::mouseClick(bar, Qt::LeftButton, {}, arrow.center());
}

} // namespace

class ScrolledViewsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aWayIntoTheViewKeepsItWhereItWas_data();
    void aWayIntoTheViewKeepsItWhereItWas();

private:
    std::unique_ptr<WindowTest> m_windows;

    void refillBehindThePersonsBack(View view);
};

void ScrolledViewsTest::init()
{
    m_windows = std::make_unique<WindowTest>();
    std::vector<OrgRecord> records;
    for (int i = 1; i <= RecordsInKazan; ++i)
        records.push_back({u"Общество %1"_s.arg(i, 3, 10, QChar(u'0')), u"Общество"_s, {}, u"Казань"_s});
    for (int i = 1; i <= OtherCities; ++i)
        records.push_back(
            {u"Центр %1"_s.arg(i, 3, 10, QChar(u'0')), u"Центр"_s, {}, u"Город %1"_s.arg(i, 3, 10, QChar(u'0'))});
    m_windows->writeCatalogue(records);
    QVERIFY(m_windows->start());
    Form1->show();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void ScrolledViewsTest::cleanup()
{
    const QStringList boxes = m_windows->dialogs.lines();
    m_windows.reset();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
}

// The list is refilled by a click on a city, which leaves the keyboard in the
// tree; the tree is rebuilt, as after a stored record, while the list has it.
void ScrolledViewsTest::refillBehindThePersonsBack(View view)
{
    QTreeWidget *tree = ui(Form1).TreeView1;
    if (view == View::List) {
        const QTreeWidgetItem *kazan = tree->topLevelItem(0);
        QCOMPARE(kazan->text(0), u"Казань"_s);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(kazan).center());
        QCOMPARE(Form1->resultList()->rowCount(), RecordsInKazan);
        QVERIFY(tree->hasFocus());
    } else {
        ui(Form1).ListView1->setFocus(Qt::MouseFocusReason);
        Form1->FillTree();
        QCOMPARE(tree->topLevelItemCount(), 1 + OtherCities);
    }
    QVERIFY(!viewOf(view)->currentIndex().isValid());
}

void ScrolledViewsTest::aWayIntoTheViewKeepsItWhereItWas_data()
{
    QTest::addColumn<bool>("screenReader");
    QTest::addColumn<View>("view");
    QTest::addColumn<Way>("way");
    const std::pair<View, const char *> views[] = {{View::List, "list"}, {View::Tree, "tree"}};
    const std::pair<Way, const char *> ways[] = {{Way::ClickOnAFarRow, "a click on a far row"},
                                                 {Way::ScrollBarArrow, "the scroll bar's arrow"},
                                                 {Way::Tab, "Tab"},
                                                 {Way::ShiftTab, "Shift+Tab"},
                                                 {Way::BackFromTheSearchWindow, "back from the search window"}};
    for (const bool screenReader : {false, true}) {
        for (const auto &[view, viewName] : views) {
            for (const auto &[way, wayName] : ways) {
                QTest::addRow("%s, %s%s", viewName, wayName, screenReader ? ", screen reader" : "")
                    << screenReader << view << way;
            }
        }
    }
}

void ScrolledViewsTest::aWayIntoTheViewKeepsItWhereItWas()
{
    QFETCH(bool, screenReader);
    QFETCH(View, view);
    QFETCH(Way, way);
    const ScreenReaderListening listening(screenReader);
    QAbstractItemView *target = viewOf(view);

    refillBehindThePersonsBack(view);
    if (way == Way::BackFromTheSearchWindow) {
        // The person was in the view, with a row of their own chosen.
        clickRow(target, 3);
        QVERIFY(target->hasFocus());
    }
    target->verticalScrollBar()->setValue(ScrolledTo);
    QCOMPARE(target->verticalScrollBar()->value(), ScrolledTo);
    const int rowInSight = firstVisibleRow(target);
    QVERIFY(rowInSight > 3);
    int expectedSelection = selectedRow(target);
    int expectedScroll = ScrolledTo;

    switch (way) {
    case Way::ClickOnAFarRow:
        expectedSelection = rowInSight + 10;
        clickRow(target, expectedSelection);
        break;
    case Way::ScrollBarArrow:
        expectedScroll += target->verticalScrollBar()->singleStep();
        pressTheScrollBarsDownArrow(target);
        break;
    case Way::Tab:
        QVERIFY(otherViewOf(view)->hasFocus());
        QTest::keyClick(otherViewOf(view), Qt::Key_Tab);
        break;
    case Way::ShiftTab:
        QVERIFY(otherViewOf(view)->hasFocus());
        QTest::keyClick(otherViewOf(view), Qt::Key_Tab, Qt::ShiftModifier);
        break;
    case Way::BackFromTheSearchWindow:
        ui(Form1).ToolButton4->trigger();
        QVERIFY(QTest::qWaitForWindowActive(Form4));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!Form4->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        break;
    }
    QVERIFY(target->hasFocus());
    // What is told to a screen reader comes a moment later.
    QTest::qWait(200);

    QCOMPARE(target->verticalScrollBar()->value(), expectedScroll);
    QCOMPARE(selectedRow(target), expectedSelection);
    if (way == Way::Tab || way == Way::ShiftTab) {
        // A key brings the person to what they see, with nothing selected.
        QCOMPARE(target->currentIndex().row(), rowInSight);
        QCOMPARE(target->currentIndex().column(), 0);
    }
}

QTEST_MAIN(ScrolledViewsTest)
#include "tst_scrolledviews.moc"
