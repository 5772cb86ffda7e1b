// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of every secondary window: a top-level tool window of its own
// (disabling the main window must not disable it), on top of the others, of a
// fixed client size, first shown at its place, with a close box alone, and
// hidden until a command shows it.
#include "support/gui/WindowTest.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class ToolWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void frame_data();
    void frame();

private:
    std::unique_ptr<WindowTest> m_windows;
};

void ToolWindowsTest::init()
{
    m_windows = std::make_unique<WindowTest>();
    QVERIFY(m_windows->start());
}

void ToolWindowsTest::cleanup()
{
    m_windows.reset();
}

void ToolWindowsTest::frame_data()
{
    QTest::addColumn<int>("number"); // the number of its instance, FormN
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<QPoint>("position");
    // The editors' captions are set by the commands that open them.
    QTest::newRow("reference-list editor") << 2 << QString() << QSize(442, 190) << QPoint(596, 233);
    QTest::newRow("record editor") << 3 << QString() << QSize(442, 195) << QPoint(625, 249);
    QTest::newRow("search window") << 4 << u"Поиск"_s << QSize(329, 249) << QPoint(569, 272);
    QTest::newRow("about window") << 5 << u"О программе"_s << QSize(278, 125) << QPoint(456, 199);
}

void ToolWindowsTest::frame()
{
    QFETCH(int, number);
    QWidget *const windows[] = {Form2, Form3, Form4, Form5};
    QWidget *window = windows[number - 2];
    QFETCH(QString, caption);
    QFETCH(QSize, clientSize);
    QFETCH(QPoint, position);
    QVERIFY(!window->isVisible());
    QCOMPARE(window->windowTitle(), caption);
    QVERIFY(window->parentWidget() == nullptr);
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::Tool));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->size(), clientSize);
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->pos(), position);
}

QTEST_MAIN(ToolWindowsTest)
#include "tst_toolwindows.moc"
