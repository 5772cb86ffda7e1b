// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the five windows in their order, the catalogue opened or created,
// every record listed, and failures reported without ending the program.
#include "support/gui/Controls.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/RunUntilClosed.h"
#include "support/gui/WindowTest.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/ResultListModel.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Reads the five global window pointers at call time, in creation order. After a failed start some
// may be null.
QList<QWidget *> allForms()
{
    return {Form1, Form2, Form3, Form4, Form5};
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCreatesAnEmptyCatalogue();
    void recordsAreListedInIdOrder();
    void anOrgTableOfAnotherShapeIsLeftAlone();
    void aCatalogueThatCannotBeCreated();
    void windowsAreCreatedInOrderAfterTheStartUp();
    void aWindowThatCannotBeConstructedEndsStartUp();
    void aFailingHandlerIsReportedAndTheProgramGoesOn();
    void closingTheMainWindowEndsTheRun();
};

void StartupTest::firstStartCreatesAnEmptyCatalogue()
{
    WindowTest windows;
    QVERIFY(windows.start());
    QVERIFY(windows.dialogs.boxes.isEmpty());
    // Start-up creates the windows but shows none of them; the caller shows Form1.
    for (QWidget *form : allForms())
        QVERIFY(!form->isVisible());
    QCOMPARE(Form1->resultList()->rowCount(), 0);
    QVERIFY(Form1->Ids.empty());

    CatalogueFile file(windows.cataloguePath());
    const auto columns = file.rows("select name, type, pk from pragma_table_info('org');");
    QCOMPARE(columns, (std::vector<QStringList>{{u"id"_s, u"INTEGER"_s, u"1"_s},
                                                {u"name"_s, u"varchar(128)"_s, u"0"_s},
                                                {u"type"_s, u"varchar(128)"_s, u"0"_s},
                                                {u"director"_s, u"varchar(128)"_s, u"0"_s},
                                                {u"city"_s, u"varchar(128)"_s, u"0"_s},
                                                {u"address"_s, u"varchar(128)"_s, u"0"_s},
                                                {u"etn"_s, u"varchar(128)"_s, u"0"_s}}));
    // Only the table and the engine's own bookkeeping for autoincrement keys.
    QCOMPARE(file.rows("select name from sqlite_master order by name;"),
             (std::vector<QStringList>{{u"org"_s}, {u"sqlite_sequence"_s}}));
}

void StartupTest::recordsAreListedInIdOrder()
{
    WindowTest windows;
    // The extra statements add an id of 4294967297, which is 2^32 + 1 and would become 1 if cut to
    // 32 bits. They also delete record 1 and insert it again last. Listing it first shows that
    // rows are ordered by id, not by insertion.
    windows.writeCatalogue(
        {
            {u"Союз армян"_s, u"Общество"_s, u"Петров"_s, u"Москва"_s, u"ул. Мира, 1"_s, u"армяне"_s},
            {u"Центр"_s, std::nullopt, u""_s, u"Казань"_s, std::nullopt, u"татары"_s},
        },
        "insert into org(id, name) values(4294967297, 'far key');"
        "delete from org where id=1; insert into org(id, name) values(1, 'back again');");
    QVERIFY(windows.start());
    QVERIFY(windows.dialogs.boxes.isEmpty());
    // NULL and the empty string both show as an empty field. In the Центр row both type (NULL) and
    // director ("") are blank.
    QCOMPARE(listedRows(), (QStringList{
                               u"1|back again|||||"_s,
                               u"2|Центр|||Казань||татары"_s,
                               u"4294967297|far key|||||"_s,
                           }));
}

void StartupTest::anOrgTableOfAnotherShapeIsLeftAlone()
{
    WindowTest windows;
    const QByteArray shape = "CREATE TABLE org(id integer primary key, name text, city text)";
    // The catalogue exists before start-up with a three-column org table and a row with id 7.
    CatalogueFile(windows.cataloguePath()).exec(shape + ";insert into org values(7, 'Клуб', 'Уфа');");
    QVERIFY(windows.start());
    // The table has no type column: the city's type statement fails.
    QCOMPARE(windows.dialogs.lines(), QStringList{u"plain|%1|no such column: type"_s.arg(Dialogs::applicationTitle())});
    // The city list still has its one city, Уфа.
    QCOMPARE(ui(Form1).TreeView1->topLevelItemCount(), 1);
    // Columns are taken by position; the ones the row lacks stay empty.
    QCOMPARE(listedRows(), QStringList{u"7|Клуб|Уфа||||"_s});
    CatalogueFile file(windows.cataloguePath());
    // The table's own SQL is unchanged: start-up neither alters nor recreates it.
    QCOMPARE(file.rows("select sql from sqlite_master where name='org';"),
             (std::vector<QStringList>{{QString::fromUtf8(shape)}}));
}

void StartupTest::aCatalogueThatCannotBeCreated()
{
    // A working folder that no longer exists: no file can be made in it, even
    // for a user whom file permissions do not bind.
    WindowTest windows;
    QTemporaryDir gone;
    const QString previous = QDir::currentPath();
    // The working folder is removed while it is current, so nothing can be created in it.
    QDir::setCurrent(gone.path());
    QVERIFY(gone.remove());
    const bool created = windows.start();
    // The old folder is restored before any check, because a failing QVERIFY returns at once and
    // would leave the run in a folder that is gone.
    QDir::setCurrent(previous);
    QVERIFY(created);
    const DialogRecorder &dialogs = windows.dialogs;
    // Five boxes in all: the failed open, three refused statements, and the missing list.
    QCOMPARE(dialogs.boxes.size(), 5);
    QCOMPARE(dialogs.boxes[0].kind, Dialogs::Kind::PlainError);
    QCOMPARE(dialogs.boxes[0].text, u"unable to open database file"_s);
    QCOMPARE(dialogs.boxes[0].caption, Dialogs::applicationTitle());
    // The table statement, the select and the tree's city statement are refused
    // without a text of the engine's own: ours says what happened.
    for (int i : {1, 2, 3}) {
        QCOMPARE(dialogs.boxes[i].kind, Dialogs::Kind::PlainError);
        QCOMPARE(dialogs.boxes[i].text, u"Нет соединения с базой данных: запрос не выполнен."_s);
    }
    // Nor is there a nationality list in a folder that is gone.
    QCOMPARE(dialogs.lines().last(), u"report|"_s + Dialogs::applicationTitle() + u"|Cannot open file diaspor.txt."_s);
    QCOMPARE(Form1->resultList()->rowCount(), 0);
    QVERIFY(Form1->Ids.empty());
}

void StartupTest::windowsAreCreatedInOrderAfterTheStartUp()
{
    WindowTest windows;
    QStringList order;
    bool catalogueOpenBeforeSecondWindow = false;
    // The callback gets each window in turn. When the second, TForm2, arrives, the catalogue file
    // must already exist.
    QVERIFY(windows.start([&](QWidget *form) {
        order.append(form->objectName());
        if (order.size() == 2)
            catalogueOpenBeforeSecondWindow = QFile::exists(windows.cataloguePath());
    }));
    QCOMPARE(order, (QStringList{u"TForm1"_s, u"TForm2"_s, u"TForm3"_s, u"TForm4"_s, u"TForm5"_s}));
    QVERIFY(catalogueOpenBeforeSecondWindow);
    QCOMPARE(Form1->windowTitle(), u"Тармелон"_s);
    QCOMPARE(Form4->windowTitle(), u"Поиск"_s);
    QCOMPARE(Form5->windowTitle(), u"О программе"_s);
}

void StartupTest::aWindowThatCannotBeConstructedEndsStartUp()
{
    WindowTest windows;
    // A throw at TForm3 stops start-up: start returns false.
    const bool created = windows.start([](QWidget *form) {
        if (form->objectName() == u"TForm3"_s)
            throw std::runtime_error("Нет памяти для окна");
    });
    QVERIFY(!created);
    // The exception's text is reported with a period added, as in the single box recorded.
    QCOMPARE(windows.dialogs.lines(),
             QStringList{u"report|"_s + Dialogs::applicationTitle() + u"|Нет памяти для окна."_s});
    // The windows after TForm3 are never made, and Form1, though made, is not shown.
    QVERIFY(Form4 == nullptr && Form5 == nullptr);
    QVERIFY(!Form1->isVisible());
}

void StartupTest::aFailingHandlerIsReportedAndTheProgramGoesOn()
{
    DialogRecorder dialogs;
    QObject sender;
    int calls = 0;
    // The handler counts each call and then throws a std::exception, throws a non-exception value,
    // or returns, depending on failWith.
    struct Receiver : QObject
    {
        int *calls;
        int failWith = 0;
        void handler()
        {
            ++*calls;
            if (failWith == 1)
                throw std::runtime_error("Cannot open file diaspor.txt");
            if (failWith == 2)
                throw 42;
        }
    } receiver;
    receiver.calls = &calls;
    connectGuarded(&sender, &QObject::objectNameChanged, &receiver, &Receiver::handler);

    receiver.failWith = 1;
    // Each name differs from the one before, so each call emits objectNameChanged: three emissions
    // in all.
    sender.setObjectName(u"a"_s);
    receiver.failWith = 2;
    sender.setObjectName(u"b"_s);
    receiver.failWith = 0;
    sender.setObjectName(u"c"_s);

    // Three calls show the connection survives both throws.
    QCOMPARE(calls, 3);
    const QString title = Dialogs::applicationTitle();
    // Two boxes. The std::exception is reported with its text and a period; the thrown int gives
    // an empty text; the call that returns normally raises none.
    QCOMPARE(dialogs.lines(),
             (QStringList{u"report|"_s + title + u"|Cannot open file diaspor.txt."_s, u"report|"_s + title + u"|"_s}));
}

void StartupTest::closingTheMainWindowEndsTheRun()
{
    WindowTest windows;
    // Qt's own quitting on the last closed window is turned off and Form4 and Form5 stay open, so
    // the run's end is not owed to the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(windows.start());
    Form1->show();
    Form4->show();
    Form5->show();
    QCOMPARE(exitStatusAfterClosingTheMainWindow(), 0);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
