// SPDX-License-Identifier: GPL-3.0-or-later
// Every window shows the program's icon in its title bar and in the task bar:
// the main window, the tool windows and the message boxes alike.
#include "support/gui/WindowTest.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Icons are compared by what they draw, the one thing a person sees of them.
QImage picture(const QIcon &icon)
{
    return icon.pixmap(QSize(32, 32)).toImage();
}

} // namespace

class WindowIconsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyWindowCarriesTheProgramIcon_data();
    void everyWindowCarriesTheProgramIcon();

private:
    std::unique_ptr<WindowTest> m_windows;
    // Parentless, as the program shows every box.
    std::unique_ptr<QMessageBox> m_box;
};

void WindowIconsTest::initTestCase()
{
    m_windows = std::make_unique<WindowTest>();
    QVERIFY(m_windows->start());
    QCOMPARE(m_windows->dialogs.lines(), QStringList());
    m_box = std::make_unique<QMessageBox>();
}

void WindowIconsTest::cleanupTestCase()
{
    m_box.reset();
    m_windows.reset();
}

void WindowIconsTest::everyWindowCarriesTheProgramIcon_data()
{
    QTest::addColumn<QWidget *>("window");
    QTest::newRow("main window") << static_cast<QWidget *>(Form1);
    QTest::newRow("reference-list editor") << static_cast<QWidget *>(Form2);
    QTest::newRow("record editor") << static_cast<QWidget *>(Form3);
    QTest::newRow("search window") << static_cast<QWidget *>(Form4);
    QTest::newRow("about window") << static_cast<QWidget *>(Form5);
    QTest::newRow("message box") << static_cast<QWidget *>(m_box.get());
}

void WindowIconsTest::everyWindowCarriesTheProgramIcon()
{
    QFETCH(QWidget *, window);
    const QImage expected = picture(QIcon(u":/icons/tarmelon.svg"_s));
    QVERIFY(!expected.isNull());
    QCOMPARE(picture(window->windowIcon()), expected);
}

QTEST_MAIN(WindowIconsTest)
#include "tst_windowicons.moc"
