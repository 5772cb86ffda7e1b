// SPDX-License-Identifier: GPL-3.0-or-later
// Every window at its own size shows every text whole, in the fonts that the
// package brings: no caption, label, button, group title or column heading cut.
#include "support/gui/Controls.h"
#include "support/gui/WindowTest.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

QString describe(const QWidget *widget)
{
    return u"%1 (%2)"_s.arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()));
}

// What of one widget's texts does not fit inside it; empty when all fit.
QStringList clippedTexts(const QWidget *widget)
{
    QStringList problems;
    const QFontMetrics metrics(widget->font());
    const auto tooSmall = [&](const QString &text, QSize needed) {
        if (needed.width() > widget->width() || needed.height() > widget->height())
            problems.append(u"%1: \"%2\" needs %3 × %4, has %5 × %6"_s.arg(describe(widget), text)
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(widget->width())
                                .arg(widget->height()));
    };
    if (const auto *label = qobject_cast<const QLabel *>(widget); label && !label->text().isEmpty()) {
        if (label->wordWrap())
            tooSmall(label->text(), {0, label->heightForWidth(label->width())});
        else
            tooSmall(label->text(), label->sizeHint());
    } else if (const auto *radio = qobject_cast<const QRadioButton *>(widget)) {
        // The size hint's height holds a focus frame around the mark as well;
        // the mark and the text are what must show.
        const int mark = widget->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, widget);
        tooSmall(radio->text(), {radio->sizeHint().width(), std::max(mark, metrics.height())});
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
               button && !button->text().isEmpty()) {
        // A button's own size hint adds generous room; what must fit is the
        // text, beside or under its picture, inside the frame: a push button
        // keeps a margin inside its bevel, a tool button only its frame.
        const auto *tool = qobject_cast<const QToolButton *>(button);
        const int frame = 2
                          * widget->style()->pixelMetric(tool ? QStyle::PM_DefaultFrameWidth : QStyle::PM_ButtonMargin,
                                                         nullptr, widget);
        const QSize icon = button->icon().isNull() ? QSize() : button->iconSize();
        const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            tooSmall(button->text(), {std::max(icon.width(), text.width()) + frame, icon.height() + text.height()});
        else
            tooSmall(button->text(), {icon.width() + text.width() + frame, std::max(icon.height(), text.height())});
    } else if (const auto *group = qobject_cast<const QGroupBox *>(widget); group && !group->title().isEmpty()) {
        tooSmall(group->title(), {metrics.horizontalAdvance(group->title()) + 16, metrics.height()});
    } else if (const auto *header = qobject_cast<const QHeaderView *>(widget)) {
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            const QString text = header->model()->headerData(section, header->orientation()).toString();
            const int needed = metrics.horizontalAdvance(text) + 8;
            if (needed > header->sectionSize(section))
                problems.append(u"%1: heading \"%2\" needs %3, has %4"_s.arg(describe(header), text)
                                    .arg(needed)
                                    .arg(header->sectionSize(section)));
        }
    }
    return problems;
}

} // namespace

class LooksTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyTextIsWhole_data();
    void everyTextIsWhole();
    void windowsUseTheirFonts_data();
    void windowsUseTheirFonts();

private:
    std::unique_ptr<WindowTest> m_windows;
};

void LooksTest::initTestCase()
{
    // The delivered catalogue and list, so that lists and trees hold what a
    // person sees first.
    m_windows = std::make_unique<WindowTest>();
    QVERIFY(QFile::copy(QString::fromUtf8(DELIVERED_CATALOGUE), m_windows->cataloguePath()));
    for (const QString &folder : {m_windows->workingFolder(), m_windows->programFolder()}) {
        QFile::remove(folder + u"/diaspor.txt"_s);
        QVERIFY(QFile::copy(QString::fromUtf8(DELIVERED_LIST), folder + u"/diaspor.txt"_s));
    }
    QVERIFY(m_windows->start());
    QCOMPARE(m_windows->dialogs.lines(), QStringList());
}

void LooksTest::cleanupTestCase()
{
    m_windows.reset();
}

void LooksTest::everyTextIsWhole_data()
{
    // Each window opened by its own command, so that it holds what it shows then.
    QTest::addColumn<int>("view");
    QTest::newRow("main window") << 0;
    QTest::newRow("reference-list editor") << 1;
    QTest::newRow("reference-list editor, editing") << 2;
    QTest::newRow("record editor") << 3;
    QTest::newRow("search window") << 4;
    QTest::newRow("about window") << 5;
}

void LooksTest::everyTextIsWhole()
{
    QFETCH(int, view);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QWidget *window = Form1;
    switch (view) {
    case 1:
    case 2:
        Form1->N3Click();
        if (view == 2)
            Form2->SpeedButton1Click();
        window = Form2;
        break;
    case 3:
        ui(Form1).ListView1->selectRow(0);
        Form1->ToolButton2Click();
        window = Form3;
        break;
    case 4:
        Form1->ToolButton4Click();
        window = Form4;
        break;
    case 5:
        Form1->N12Click();
        window = Form5;
        break;
    }
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QStringList problems;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isVisibleTo(window))
            problems += clippedTexts(widget);
    }
    window->close();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(m_windows->dialogs.lines(), QStringList());
}

void LooksTest::windowsUseTheirFonts_data()
{
    QTest::addColumn<QWidget *>("widget");
    QTest::addColumn<QString>("family");
    QTest::newRow("main window") << static_cast<QWidget *>(Form1) << u"Liberation Sans"_s;
    QTest::newRow("reference-list editor") << static_cast<QWidget *>(Form2) << u"Liberation Sans"_s;
    QTest::newRow("record editor") << static_cast<QWidget *>(Form3) << u"Liberation Sans"_s;
    QTest::newRow("search window") << static_cast<QWidget *>(Form4) << u"Liberation Sans"_s;
    QTest::newRow("about window") << static_cast<QWidget *>(Form5) << u"Liberation Sans"_s;
    QTest::newRow("about window, first line") << static_cast<QWidget *>(ui(Form5).Label1) << u"Comfortaa"_s;
    QTest::newRow("about window, maker") << static_cast<QWidget *>(ui(Form5).Label2) << u"Comfortaa"_s;
}

void LooksTest::windowsUseTheirFonts()
{
    // A family that is not installed is quietly replaced by another, wider one.
    QFETCH(QWidget *, widget);
    QFETCH(QString, family);
    QCOMPARE(QFontInfo(widget->font()).family(), family);
}

QTEST_MAIN(LooksTest)
#include "tst_looks.moc"
