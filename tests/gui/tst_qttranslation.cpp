// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in the Russian interface: what Qt draws itself, a field's
// context menu first of all, reads Russian whatever the locale, and a system
// without the translation goes on in English.
#include "support/gui/Controls.h"
#include "support/gui/WindowTest.h"
#include "ui/widgets/QtTranslation.h"
#include "ui/windows/Unit4.h"

#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList contextMenuTexts(QLineEdit *field)
{
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0).remove(u'&'));
    }
    return texts;
}

} // namespace

class QtTranslationTest : public QObject
{
    Q_OBJECT

private slots:
    void aMissingTranslationLeavesQtsTextsAsTheyAre();
    void aFieldsContextMenuReadsRussian();
};

// First, while nothing is installed yet.
void QtTranslationTest::aMissingTranslationLeavesQtsTextsAsTheyAre()
{
    QTemporaryDir empty;
    QVERIFY(!installQtTranslation(empty.path()));
    QLineEdit field;
    QCOMPARE(contextMenuTexts(&field).first(), u"Undo"_s);
}

void QtTranslationTest::aFieldsContextMenuReadsRussian()
{
    QVERIFY(installQtTranslation());
    // The search window's text, as a right click there opens it.
    WindowTest windows;
    QVERIFY(windows.start());
    QCOMPARE(contextMenuTexts(ui(Form4).Edit1),
             (QStringList{u"Отменить действие"_s, u"Повторить действие"_s, u"Вырезать"_s, u"Копировать"_s,
                          u"Вставить"_s, u"Удалить"_s, u"Выделить всё"_s}));
}

QTEST_MAIN(QtTranslationTest)
#include "tst_qttranslation.moc"
