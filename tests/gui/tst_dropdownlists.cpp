// SPDX-License-Identifier: GPL-3.0-or-later
// The two drop-down lists of nationalities open as a list of eight lines below
// the box, sixteen pixels each, and scroll for the rest, whatever the style
// would do with a long list.
#include "support/gui/Controls.h"
#include "support/gui/WindowTest.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

class DropDownListsTest : public QObject
{
    Q_OBJECT

private slots:
    void eightLinesAtATime_data();
    void eightLinesAtATime();
};

void DropDownListsTest::eightLinesAtATime_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("linesShown");
    QTest::newRow("search window, 64 items") << u"search"_s << 64 << 8;
    QTest::newRow("search window, 9 items") << u"search"_s << 9 << 8;
    QTest::newRow("search window, 3 items") << u"search"_s << 3 << 3;
    QTest::newRow("record editor, 64 items") << u"editor"_s << 64 << 8;
}

void DropDownListsTest::eightLinesAtATime()
{
    QFETCH(QString, window);
    QFETCH(int, items);
    QFETCH(int, linesShown);
    QStringList nationalities;
    for (int item = 0; item < items; ++item)
        nationalities.append(u"народность %1"_s.arg(item));
    WindowTest windows;
    windows.writeWorkingList(nationalities);
    windows.writeProgramList(nationalities);
    QVERIFY(windows.start());
    QWidget *form = window == u"search"_s ? static_cast<QWidget *>(Form4) : Form3;
    QComboBox *list = window == u"search"_s ? ui(Form4).ComboBox1 : ui(Form3).ComboBox1;
    QCOMPARE(list->count(), items);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    list->showPopup();
    QAbstractItemView *view = list->view();
    QTRY_VERIFY(view->isVisible());
    const QWidget *popup = view->window();
    // Below the box, not over it as a menu would open.
    QVERIFY(popup->geometry().top() >= list->mapToGlobal(QPoint(0, list->height())).y() - 1);
    QCOMPARE(view->sizeHintForRow(0), 16);
    QCOMPARE(view->viewport()->height(), linesShown * 16);
    QCOMPARE(view->verticalScrollBar()->isVisible(), items > 8);
    list->hidePopup();
}

QTEST_MAIN(DropDownListsTest)
#include "tst_dropdownlists.moc"
