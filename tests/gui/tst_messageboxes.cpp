// SPDX-License-Identifier: GPL-3.0-or-later
// The real message boxes, as a person sees them: caption, icon, buttons, and
// the text exactly as written, markup-like characters included.
#include "ui/widgets/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// What the real message box showed, filled in by the timer callback in pressWhenShown while the
// box is still open.
struct Seen
{
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    bool plainOnScreen = false; // the label shows the text itself, not a rendering of it
};

// Looks at the box once it is up and presses the named button.
void pressWhenShown(Seen &seen, const QString &press)
{
    // The zero-delay timer fires inside the modal box's own event loop, once the box is up. seen
    // is captured by reference, so it must outlive the box; press is copied.
    QTimer::singleShot(0, [&seen, press] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // When no modal box is found, the marker caption makes the caption comparison fail, and
        // the run is asked to exit with status 1.
        if (box == nullptr) {
            seen.caption = u"<no box>"_s;
            QApplication::exit(1);
            return;
        }
        seen.caption = box->windowTitle();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        seen.text = box->text();
        for (QAbstractButton *button : box->buttons())
            seen.buttons.append(button->text());
        if (box->defaultButton() != nullptr)
            seen.defaultButton = box->defaultButton()->text();
        // Found by Qt's internal object name. plainOnScreen is set only when the label uses
        // PlainText and shows the box text unchanged.
        const auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s);
        seen.plainOnScreen = label != nullptr && label->textFormat() == Qt::PlainText && label->text() == box->text();
        // Every button whose text equals press is clicked; a press that matches no button leaves
        // the box open.
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == press)
                button->click();
        }
    });
}

} // namespace

class MessageBoxesTest : public QObject
{
    Q_OBJECT

private slots:
    void eachKindAsShown_data();
    void eachKindAsShown();
};

void MessageBoxesTest::eachKindAsShown_data()
{
    // The kind is stored as an int and cast back to Dialogs::Kind in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<bool>("answer"); // of the question; true for the others
    // Used as the caption for every kind except the warning and the question, which both use
    // Внимание!.
    const QString title = Dialogs::applicationTitle();
    // A folder's name in an error text, as the person named it.
    const QString text = u"Cannot open file /дом/<b>жирный</b> & <i>/diaspor.txt"_s;
    QTest::newRow("plain error") << int(Dialogs::Kind::PlainError) << u"OK"_s << title << int(QMessageBox::NoIcon)
                                 << QStringList{u"OK"_s} << text << true;
    // errorReport shows the text with a period added; every other kind shows it unchanged.
    QTest::newRow("error report") << int(Dialogs::Kind::ErrorReport) << u"OK"_s << title << int(QMessageBox::Critical)
                                  << QStringList{u"OK"_s} << text + u'.' << true;
    QTest::newRow("warning") << int(Dialogs::Kind::Warning) << u"OK"_s << u"Внимание!"_s << int(QMessageBox::Warning)
                             << QStringList{u"OK"_s} << text << true;
    // The question has two buttons, Да and Нет; askYesNo returns true only when Да is pressed.
    QTest::newRow("question, Да") << int(Dialogs::Kind::Question) << u"Да"_s << u"Внимание!"_s
                                  << int(QMessageBox::Warning) << QStringList{u"Да"_s, u"Нет"_s} << text << true;
    QTest::newRow("question, Нет") << int(Dialogs::Kind::Question) << u"Нет"_s << u"Внимание!"_s
                                   << int(QMessageBox::Warning) << QStringList{u"Да"_s, u"Нет"_s} << text << false;
    QTest::newRow("error") << int(Dialogs::Kind::Error) << u"OK"_s << title << int(QMessageBox::Critical)
                           << QStringList{u"OK"_s} << text << true;
    QTest::newRow("information") << int(Dialogs::Kind::Information) << u"OK"_s << title << int(QMessageBox::Information)
                                 << QStringList{u"OK"_s} << text << true;
}

void MessageBoxesTest::eachKindAsShown()
{
    QFETCH(int, kind);
    QFETCH(QString, press);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QFETCH(QStringList, buttons);
    QFETCH(QString, shownText);
    QFETCH(bool, answer);
    const QString text = u"Cannot open file /дом/<b>жирный</b> & <i>/diaspor.txt"_s;
    Seen seen;
    // The timer must be armed before the call, because each Dialogs call blocks until its box is
    // closed.
    pressWhenShown(seen, press);
    // Stays true for the kinds that ask nothing, which matches their answer column.
    bool answered = true;
    switch (Dialogs::Kind(kind)) {
    case Dialogs::Kind::PlainError:
        Dialogs::plainError(text);
        break;
    case Dialogs::Kind::ErrorReport:
        Dialogs::errorReport(text);
        break;
    case Dialogs::Kind::Warning:
        Dialogs::warning(text);
        break;
    case Dialogs::Kind::Question:
        answered = Dialogs::askYesNo(text);
        break;
    case Dialogs::Kind::Error:
        Dialogs::error(text);
        break;
    case Dialogs::Kind::Information:
        Dialogs::information(text);
        break;
    }
    QCOMPARE(seen.caption, caption);
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.buttons, buttons);
    // Every kind shows its text as plain text.
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.text, shownText);
    QVERIFY(seen.plainOnScreen);
    QCOMPARE(answered, answer);
    // Of all the kinds, only the question has its default button checked.
    if (Dialogs::Kind(kind) == Dialogs::Kind::Question)
        QCOMPARE(seen.defaultButton, u"Да"_s);
}

QTEST_MAIN(MessageBoxesTest)
#include "tst_messageboxes.moc"
