// SPDX-License-Identifier: GPL-3.0-or-later
// Two programs on one catalogue: the other one is a second connection to the
// same file. The window follows what the other changes (the list as it was
// filled, the tree, the selected record and the scrolled place), and never
// while a question of ours is open; a record changed or deleted elsewhere
// while the record editor has it, or while the delete question is open, is
// neither written over nor deleted, and the list then shows what is there.
#include "support/gui/Controls.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/WindowTest.h"
#include "ui/windows/ChangeFollower.h"
#include "ui/windows/EditingMode.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"

#include <QEvent>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

std::vector<OrgRecord> threeRecords()
{
    return {{u"Дружба"_s, u"Общество"_s, u"Иванов"_s, u"Казань"_s, u"ул. Мира, 1"_s, u"Татары"_s},
            {u"Согласие"_s, u"Центр"_s, u"Петров"_s, u"Уфа"_s, u"ул. Ленина, 2"_s, u"Башкиры"_s},
            {u"Родник"_s, u"Общество"_s, u"Сидоров"_s, u"Казань"_s, u"ул. Баумана, 3"_s, u"Чуваши"_s}};
}

// Every stored record as "id|name|type", in the order of its id.
QStringList storedRecords(const WindowTest &test)
{
    QStringList lines;
    for (const QStringList &row : test.stored("select id, name, type from org order by id;"))
        lines.append(row.join(u'|'));
    return lines;
}

} // namespace

class TwoProgramsTest : public QObject
{
    Q_OBJECT

private slots:
    void neverWritesOver_data();
    void neverWritesOver();
    void followsWhatTheListShows();
    void keepsTheSelectionAndTheScrolledPlace();
    void waitsWhileAQuestionIsOpen();
    void followsOnActivationAndOnTheTimer();
};

void TwoProgramsTest::neverWritesOver_data()
{
    QTest::addColumn<QString>("command"); // "change": the record editor's OK; "delete"
    QTest::addColumn<QByteArray>("elsewhere");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("stored");
    const QString changed = u"warning|Внимание!|Запись «Дружба» изменена в другой программе. Ничего не записано."_s;
    const QString deleted = u"warning|Внимание!|Запись «Дружба» удалена в другой программе. Ничего не записано."_s;
    QTest::newRow("change, the record changed elsewhere")
        << u"change"_s << QByteArray("update org set type = 'Фонд' where id = 1;") << changed
        << QStringList{u"1|Дружба|Фонд"_s, u"2|Согласие|Центр"_s, u"3|Родник|Общество"_s};
    QTest::newRow("change, the record deleted elsewhere")
        << u"change"_s << QByteArray("delete from org where id = 1;") << deleted
        << QStringList{u"2|Согласие|Центр"_s, u"3|Родник|Общество"_s};
    QTest::newRow("change, another record changed elsewhere")
        << u"change"_s << QByteArray("update org set type = 'Фонд' where id = 2;") << QString()
        << QStringList{u"1|Дружба|Союз"_s, u"2|Согласие|Фонд"_s, u"3|Родник|Общество"_s};
    QTest::newRow("change, nothing elsewhere")
        << u"change"_s << QByteArray() << QString()
        << QStringList{u"1|Дружба|Союз"_s, u"2|Согласие|Центр"_s, u"3|Родник|Общество"_s};
    QTest::newRow("delete, the record changed while asked")
        << u"delete"_s << QByteArray("update org set type = 'Фонд' where id = 1;") << changed
        << QStringList{u"1|Дружба|Фонд"_s, u"2|Согласие|Центр"_s, u"3|Родник|Общество"_s};
    QTest::newRow("delete, the record deleted while asked")
        << u"delete"_s << QByteArray("delete from org where id = 1;") << deleted
        << QStringList{u"2|Согласие|Центр"_s, u"3|Родник|Общество"_s};
    QTest::newRow("delete, another record deleted while asked")
        << u"delete"_s << QByteArray("delete from org where id = 3;") << QString()
        << QStringList{u"2|Согласие|Центр"_s};
    QTest::newRow("delete, nothing elsewhere")
        << u"delete"_s << QByteArray() << QString() << QStringList{u"2|Согласие|Центр"_s, u"3|Родник|Общество"_s};
}

void TwoProgramsTest::neverWritesOver()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, elsewhere);
    QFETCH(QString, box);
    QFETCH(QStringList, stored);
    WindowTest test;
    test.writeCatalogue(threeRecords());
    QVERIFY(test.start());
    Form1->editingMode().enable();
    CatalogueFile other(test.cataloguePath());
    const auto changeElsewhere = [&] {
        if (!elsewhere.isEmpty())
            other.exec(elsewhere);
    };
    Form1->selectRecord(1);
    if (command == u"change"_s) {
        Form1->ToolButton2Click();
        changeElsewhere(); // while the editor is open
        ui(Form3).Edit2->setText(u"Союз"_s);
        ui(Form3).SpeedButton1->click();
        QVERIFY(!Form3->isVisible());
    } else {
        test.dialogs.whileNextQuestionIsOpen(changeElsewhere);
        test.dialogs.answerNextQuestion(Dialogs::Answer::Yes);
        Form1->ToolButton3Click();
        QCOMPARE(test.dialogs.boxes.takeFirst().kind, Dialogs::Kind::Question);
    }
    QCOMPARE(test.dialogs.lines(), box.isEmpty() ? QStringList{} : QStringList{box});
    QCOMPARE(storedRecords(test), stored);
    // The list follows: it shows what the catalogue holds now.
    QStringList listed;
    for (const QString &line : listedRows(Form1))
        listed.append(line.section(u'|', 0, 2));
    QCOMPARE(listed, stored);
    QCOMPARE(Form1->Db.totalChanges() > 0, box.isEmpty());
}

void TwoProgramsTest::followsWhatTheListShows()
{
    WindowTest test;
    test.writeCatalogue(threeRecords());
    QVERIFY(test.start());
    CatalogueFile other(test.cataloguePath());
    ChangeFollower &follower = Form1->changeFollower();
    QVERIFY(!follower.followChanges()); // nothing happened yet

    // A search fills the list; what the other program adds comes in as the
    // same search finds it, and the tree gains the new city.
    Form4->open();
    ui(Form4).Edit1->setText(u"%ру%"_s);
    ui(Form4).SpeedButton1->click();
    QCOMPARE(listedNames(Form1), QStringList{u"Дружба"_s});
    other.exec("insert into org(name, type, city) values ('Друзья', 'Клуб', 'Самара'), ('Исток', 'Клуб', 'Самара');");
    QVERIFY(follower.followChanges());
    QCOMPARE(listedNames(Form1), (QStringList{u"Дружба"_s, u"Друзья"_s}));
    QVERIFY(treeLines(ui(Form1).TreeView1).contains(u"Самара"_s));
    QVERIFY(Form4->isVisible());
    QVERIFY(!follower.followChanges()); // once for each change
    QCOMPARE(Form1->listDescription().kind, ListDescription::Kind::Search);

    // A city picked in the tree, which stays picked and open.
    QTreeWidgetItem *kazan = ui(Form1).TreeView1->findItems(u"Казань"_s, Qt::MatchExactly).value(0);
    QVERIFY(kazan != nullptr);
    kazan->setExpanded(true);
    ui(Form1).TreeView1->setCurrentItem(kazan);
    Form1->TreeView1Click();
    QCOMPARE(listedNames(Form1), (QStringList{u"Дружба"_s, u"Родник"_s}));
    other.exec("update org set name = 'Родник-2' where id = 3;");
    QVERIFY(follower.followChanges());
    QCOMPARE(listedNames(Form1), (QStringList{u"Дружба"_s, u"Родник-2"_s}));
    QVERIFY(ui(Form1).TreeView1->currentItem() != nullptr);
    QCOMPARE(ui(Form1).TreeView1->currentItem()->text(0), u"Казань"_s);
    QVERIFY(ui(Form1).TreeView1->currentItem()->isExpanded());
    QCOMPARE(test.dialogs.lines(), QStringList{});
}

void TwoProgramsTest::keepsTheSelectionAndTheScrolledPlace()
{
    WindowTest test;
    std::vector<OrgRecord> records;
    for (int number = 1; number <= 300; ++number)
        records.push_back({u"Организация %1"_s.arg(number)});
    test.writeCatalogue(records);
    QVERIFY(test.start());
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->selectRecord(150);
    QScrollBar *scroll = ui(Form1).ListView1->verticalScrollBar();
    scroll->setValue(scroll->value() + 7); // the person scrolled on a little
    const int scrolled = scroll->value();
    QVERIFY(scrolled > 0);

    CatalogueFile other(test.cataloguePath());
    other.exec("delete from org where id = 2; update org set name = 'Новое имя' where id = 150;");
    QVERIFY(Form1->changeFollower().followChanges());
    QCOMPARE(Form1->selectedRecordId(), std::optional<tarmelon::RecordId>(150));
    QCOMPARE(listedNames(Form1).at(Form1->selectedRow()), u"Новое имя"_s);
    QCOMPARE(scroll->value(), scrolled);

    // The selected record gone: nothing selected.
    other.exec("delete from org where id = 150;");
    QVERIFY(Form1->changeFollower().followChanges());
    QCOMPARE(Form1->selectedRecordId(), std::nullopt);
}

void TwoProgramsTest::waitsWhileAQuestionIsOpen()
{
    WindowTest test;
    test.writeCatalogue(threeRecords());
    QVERIFY(test.start());
    Form1->editingMode().enable();
    CatalogueFile other(test.cataloguePath());
    Form1->selectRecord(2);
    bool followedUnderTheQuestion = true;
    test.dialogs.whileNextQuestionIsOpen([&] {
        other.exec("insert into org(name) values ('Новая');");
        followedUnderTheQuestion = Form1->changeFollower().followChanges();
    });
    Form1->ToolButton3Click(); // answered No
    QVERIFY(!followedUnderTheQuestion);
    QCOMPARE(listedNames(Form1), (QStringList{u"Дружба"_s, u"Согласие"_s, u"Родник"_s}));
    QVERIFY(Form1->changeFollower().followChanges());
    QCOMPARE(listedNames(Form1), (QStringList{u"Дружба"_s, u"Согласие"_s, u"Родник"_s, u"Новая"_s}));
}

void TwoProgramsTest::followsOnActivationAndOnTheTimer()
{
    WindowTest test;
    test.writeCatalogue(threeRecords());
    QVERIFY(test.start());
    CatalogueFile other(test.cataloguePath());
    other.exec("insert into org(name) values ('Новая');");
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(Form1, &activation);
    QCOMPARE(listedNames(Form1).size(), 4);

    // Shown, the window looks by itself every second.
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    other.exec("insert into org(name) values ('Ещё одна');");
    QTRY_COMPARE_WITH_TIMEOUT(listedNames(Form1).size(), 5, 5000);
}

QTEST_MAIN(TwoProgramsTest)
#include "tst_twoprograms.moc"
