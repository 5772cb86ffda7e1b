// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue as a file: which one the start opens (a file named, the one
// opened last, database.db), each file refused and what opens in its place,
// «Открыть каталог…», «Создать каталог…» from the delivered reference lists,
// «Сохранить копию каталога…» while another connection writes, and the open
// file named in the status bar.
//
// ctest runs this test without the capabilities that let root ignore file
// permissions (support/core/without-privileges), for the unreadable file.
#include "core/CatalogueLocations.h"
#include "support/gui/Controls.h"
#include "support/gui/ListAndTree.h"
#include "support/gui/WindowTest.h"
#include "ui/windows/CatalogueAtStart.h"
#include "ui/windows/CatalogueFileCommands.h"
#include "ui/windows/EditingMode.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit3.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What a file asked for holds.
enum class Holds { Catalogue, Nothing, EmptySqlite, ForeignSqlite, NotSqlite, Missing, Unreadable };

// Prepares the file at path so that it holds what holds names, for the rows below to ask for. For
// Holds::Catalogue it writes an org table with one record, «Из файла» in Казань, the name the
// tests then expect in the list; for Holds::Missing it writes nothing.
void writeFile(const QString &path, Holds holds)
{
    // The parent folders are made first for every kind, Missing too, so a row such as
    // "sub/other.db" lacks only the file itself, never its folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    switch (holds) {
    case Holds::Catalogue: {
        CatalogueFile file(path);
        file.createOrgTable();
        file.insert({u"Из файла"_s, u"Общество"_s, {}, u"Казань"_s});
        break;
    }
    // Nothing and Unreadable both start as a zero-byte file: the temporary QFile is opened for
    // writing and closed again when it is destroyed.
    case Holds::Nothing:
    case Holds::Unreadable:
        QFile(path).open(QIODevice::WriteOnly);
        // Leaving only the owner's write permission makes the file unreadable to its owner, unless
        // the process ignores file permissions, which initTestCase checks.
        if (holds == Holds::Unreadable)
            QFile::setPermissions(path, QFile::WriteOwner);
        break;
    case Holds::EmptySqlite:
        // Setting user_version gives a real SQLite file that has no tables; the start and «Открыть
        // каталог…» expect to open it as an empty catalogue.
        CatalogueFile(path).exec("pragma user_version = 1;");
        break;
    case Holds::ForeignSqlite:
        // A database whose only table is not org: the program must refuse it and leave it without
        // an org table, which hasOrgTable checks afterwards.
        CatalogueFile(path).exec("create table notes(text);");
        break;
    case Holds::NotSqlite: {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // A readable, non-empty file whose first line looks like a table of text, so it exists but
        // is not a database.
        file.write("Наименование;Тип\n");
        break;
    }
    case Holds::Missing:
        break;
    }
}

// The status bar's file label as "text | tool tip", for example "other.db | <working
// folder>/other.db". If the label is missing the result is empty, so the comparison fails with the
// expected text shown.
QString fileLabel()
{
    const auto *label = ui(Form1).StatusBar1->findChild<QLabel *>(u"CatalogueFileLabel"_s);
    return label != nullptr ? label->text() + u" | "_s + label->toolTip() : QString();
}

// True when the file's schema has any object named org; an empty result from sqlite_master means
// there is none.
bool hasOrgTable(const QString &path)
{
    return !CatalogueFile(path).rows("select name from sqlite_master where name = 'org';").empty();
}

} // namespace

// Each test function makes its own WindowTest, so each data row starts from files written for it
// alone.
class CatalogueCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theStartOpens_data();
    void theStartOpens();
    void openingAnother_data();
    void openingAnother();
    void openingClosesTheRecordEditor();
    void newCatalogue();
    void newCatalogueWithoutTheDelivered();
    void copyWhileAnotherConnectionWrites();
    void copyRefused_data();
    void copyRefused();
};

// Runs once before the tests: if a file written as Unreadable can still be opened, the rows that
// need an unreadable file cannot fail for the right reason, so only a warning is given and the
// tests still run.
void CatalogueCommandsTest::initTestCase()
{
    // As root the unreadable file would be read: ctest takes the power away.
    QTemporaryDir folder;
    // The QTemporaryDir removes this folder and the probe file when the function returns.
    const QString path = folder.filePath(u"x"_s);
    writeFile(path, Holds::Unreadable);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        qWarning("file permissions do not bind here: the unreadable rows prove nothing");
}

// Each row names a file relative to the working folder, says what it holds, and says whether the
// start opens it. box is a text the single error box must contain, empty when there must be no
// box; note is the status-bar message, with %1 replaced by the native path.
void CatalogueCommandsTest::theStartOpens_data()
{
    QTest::addColumn<bool>("named"); // on the command line, else remembered
    QTest::addColumn<QString>("asked");
    // The kind is kept as an int and cast back with Holds(holds).
    QTest::addColumn<int>("holds");
    QTest::addColumn<bool>("opened"); // else database.db in the working folder
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("note");
    // Appended to every note for a refused file: in its place the start opens database.db from the
    // working folder.
    const QString fallback = u" Открыт database.db в текущей папке."_s;
    QTest::newRow("a catalogue named") << true << u"other.db"_s << int(Holds::Catalogue) << true << QString()
                                       << QString();
    QTest::newRow("a catalogue named from a folder below")
        << true << u"sub/other.db"_s << int(Holds::Catalogue) << true << QString() << QString();
    QTest::newRow("an empty file named") << true << u"other.db"_s << int(Holds::Nothing) << true << QString()
                                         << QString();
    QTest::newRow("an empty SQLite file named")
        << true << u"other.db"_s << int(Holds::EmptySqlite) << true << QString() << QString();
    QTest::newRow("a foreign SQLite file named")
        << true << u"other.db"_s << int(Holds::ForeignSqlite) << false << u"база данных другой программы"_s
        << u"Каталог %1 не открыт."_s + fallback;
    QTest::newRow("a file not SQLite named") << true << u"other.db"_s << int(Holds::NotSqlite) << false
                                             << u"это не база данных SQLite"_s << u"Каталог %1 не открыт."_s + fallback;
    QTest::newRow("a missing file named") << true << u"other.db"_s << int(Holds::Missing) << false << u"не найден"_s
                                          << u"Каталог %1 не открыт."_s + fallback;
    QTest::newRow("an unreadable file named") << true << u"other.db"_s << int(Holds::Unreadable) << false
                                              << u"не удаётся прочитать"_s << u"Каталог %1 не открыт."_s + fallback;
    QTest::newRow("a catalogue remembered")
        << false << u"other.db"_s << int(Holds::Catalogue) << true << QString() << QString();
    // A remembered file that is missing gets only the status-bar note and no box, while a missing
    // file named on the command line gets an error box.
    QTest::newRow("a missing file remembered") << false << u"other.db"_s << int(Holds::Missing) << false << QString()
                                               << u"Каталог %1, открытый в прошлый раз, не найден."_s + fallback;
    // Unlike a missing one, a remembered file that is another program's database still gets an
    // error box.
    QTest::newRow("a foreign SQLite file remembered")
        << false << u"other.db"_s << int(Holds::ForeignSqlite) << false << u"база данных другой программы"_s
        << u"Каталог %1 не открыт."_s + fallback;
}

// The default catalogue holds one record, «По умолчанию», so the list shows which file was opened.
// A named file is passed as a relative path; a remembered one as an absolute path.
void CatalogueCommandsTest::theStartOpens()
{
    QFETCH(bool, named);
    QFETCH(QString, asked);
    QFETCH(int, holds);
    QFETCH(bool, opened);
    QFETCH(QString, box);
    QFETCH(QString, note);
    WindowTest test;
    test.writeCatalogue({{u"По умолчанию"_s}});
    const QString path = QDir(test.workingFolder()).filePath(asked);
    writeFile(path, Holds(holds));
    if (named)
        requestCatalogueAtStart(asked); // relative: from the folder the program starts in
    else
        tarmelon::rememberCatalogue(path);
    QVERIFY(test.start());

    // A refused file leaves database.db open: for "a missing file named" the expected label is
    // "database.db | " followed by the default catalogue's path.
    const QString openFile = opened ? path : test.cataloguePath();
    QCOMPARE(Form1->Db.fileName(), openFile);
    QCOMPARE(fileLabel(), QFileInfo(openFile).fileName() + u" | "_s + openFile);
    QCOMPARE(Form1->windowTitle(), u"Тармелон"_s);
    if (opened) {
        QVERIFY(hasOrgTable(path));
        // Only Holds::Catalogue brings a record; Nothing and EmptySqlite open as catalogues with
        // an empty list and gain an org table.
        QCOMPARE(listedNames(Form1), Holds(holds) == Holds::Catalogue ? QStringList{u"Из файла"_s} : QStringList{});
        QCOMPARE(tarmelon::rememberedCatalogue(), path);
    } else {
        QCOMPARE(listedNames(Form1), QStringList{u"По умолчанию"_s});
        // A refused file stays as it was: no org in another program's file.
        if (Holds(holds) == Holds::ForeignSqlite)
            QVERIFY(!hasOrgTable(path));
        // Refusing a file named on the command line leaves nothing remembered; refusing a
        // remembered one keeps it remembered, so for "a missing file remembered" the expected
        // value is still its path.
        QCOMPARE(tarmelon::rememberedCatalogue(), named ? QString() : path);
    }
    QCOMPARE(test.dialogs.boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QCOMPARE(test.dialogs.boxes[0].kind, Dialogs::Kind::Error);
        QVERIFY2(test.dialogs.boxes[0].text.contains(box), qPrintable(test.dialogs.boxes[0].text));
    }
    // For "a missing file remembered" this becomes "Каталог <path>, открытый в прошлый раз, не
    // найден. Открыт database.db в текущей папке."
    QCOMPARE(ui(Form1).StatusBar1->currentMessage(),
             note.isEmpty() ? QString() : note.arg(QDir::toNativeSeparators(path)));
}

void CatalogueCommandsTest::openingAnother_data()
{
    QTest::addColumn<int>("holds");
    QTest::addColumn<QString>("box");
    QTest::newRow("a catalogue") << int(Holds::Catalogue) << QString();
    QTest::newRow("an empty file") << int(Holds::Nothing) << QString();
    QTest::newRow("a foreign SQLite file") << int(Holds::ForeignSqlite) << u"база данных другой программы"_s;
    QTest::newRow("a file not SQLite") << int(Holds::NotSqlite) << u"это не база данных SQLite"_s;
    QTest::newRow("a missing file") << int(Holds::Missing) << u"не найден"_s;
    QTest::newRow("an unreadable file") << int(Holds::Unreadable) << u"не удаётся прочитать"_s;
}

// The file sits in a folder below the working folder, and its name has a space and Cyrillic
// letters. The file dialog's answer is queued before the first action of menu N1 is triggered, and
// the dialog must be an open dialog, not a save dialog.
void CatalogueCommandsTest::openingAnother()
{
    QFETCH(int, holds);
    QFETCH(QString, box);
    WindowTest test;
    test.writeCatalogue({{u"Дружба"_s, u"Общество"_s, {}, u"Уфа"_s}});
    QVERIFY(test.start());
    const QString path = QDir(test.workingFolder()).filePath(u"received/Каталог коллеги.db"_s);
    writeFile(path, Holds(holds));
    const QStringList treeBefore = treeLines(ui(Form1).TreeView1);

    test.dialogs.answerNextFileDialog(path);
    ui(Form1).N1->actions().first()->trigger();
    QCOMPARE(test.dialogs.fileDialogs.size(), 1);
    QVERIFY(!test.dialogs.fileDialogs[0].save);

    if (box.isEmpty()) {
        QCOMPARE(test.dialogs.boxes.size(), 0);
        QCOMPARE(Form1->Db.fileName(), path);
        const bool withRecord = Holds(holds) == Holds::Catalogue;
        QCOMPARE(listedNames(Form1), withRecord ? QStringList{u"Из файла"_s} : QStringList{});
        // The tree lists a city at the top level and its organisation types below it, indented by
        // two spaces.
        QCOMPARE(treeLines(ui(Form1).TreeView1),
                 withRecord ? (QStringList{u"Казань"_s, u"  Общество"_s}) : QStringList{});
        QCOMPARE(tarmelon::rememberedCatalogue(), path);
        QCOMPARE(fileLabel(), u"Каталог коллеги.db | "_s + path);
    } else {
        // The catalogue open before stays open, and stays the one remembered.
        QCOMPARE(test.dialogs.boxes.size(), 1);
        QVERIFY2(test.dialogs.boxes[0].text.contains(box), qPrintable(test.dialogs.boxes[0].text));
        QCOMPARE(Form1->Db.fileName(), test.cataloguePath());
        QCOMPARE(listedNames(Form1), QStringList{u"Дружба"_s});
        QCOMPARE(treeLines(ui(Form1).TreeView1), treeBefore);
        // After a refusal nothing is remembered, just as after the start that opened database.db.
        QCOMPARE(tarmelon::rememberedCatalogue(), QString());
        if (Holds(holds) == Holds::ForeignSqlite)
            QVERIFY(!hasOrgTable(path));
    }
}

// With the record editor open on record 1, opening another catalogue must hide the editor, and the
// first catalogue must still hold only «Дружба».
void CatalogueCommandsTest::openingClosesTheRecordEditor()
{
    // The editor's «ОК» would write its record's id into the other file.
    WindowTest test;
    test.writeCatalogue({{u"Дружба"_s}});
    const QString path = QDir(test.workingFolder()).filePath(u"other.db"_s);
    writeFile(path, Holds::Catalogue);
    QVERIFY(test.start());
    Form1->editingMode().enable();
    Form1->selectRecord(1);
    Form1->ToolButton2Click();
    QVERIFY(Form3->isVisible());
    test.dialogs.answerNextFileDialog(path);
    Form1->catalogueFiles().openCatalogue();
    QVERIFY(!Form3->isVisible());
    QCOMPARE(test.stored("select name from org;"), (std::vector<QStringList>{{u"Дружба"_s}}));
}

// The delivered catalogue has one record and three reference lists. A new catalogue must copy the
// reference lists with their ids but no records. The command is hidden until the editing mode is
// on.
void CatalogueCommandsTest::newCatalogue()
{
    WindowTest test;
    test.writeCatalogue({{u"Дружба"_s}});
    // The delivered catalogue, where the program's folder keeps it.
    const QString delivered = QDir(test.programFolder()).filePath(u"database.db"_s);
    {
        CatalogueFile file(delivered);
        file.createOrgTable();
        file.insert({u"Пример"_s});
        file.exec("create table city(`id` integer primary key autoincrement, `name` varchar(128));"
                  "create table cat(`id` integer primary key autoincrement, `name` varchar(128));"
                  "create table dias(`id` integer primary key autoincrement, `name` varchar(128));"
                  "insert into city(name) values ('Казань'), ('Уфа');"
                  "insert into cat(name) values ('Общество');"
                  "insert into dias(name) values ('Татары'), ('Башкиры');");
    }
    QVERIFY(test.start());
    QAction *create = Form1->catalogueFiles().createAction();
    QVERIFY(!create->isVisible()); // only in the editing mode
    Form1->editingMode().enable();
    QVERIFY(create->isVisible());

    // Named without its extension, which the file then gets.
    const QString path = QDir(test.workingFolder()).filePath(u"Наш каталог"_s);
    test.dialogs.answerNextFileDialog(path);
    create->trigger();
    QCOMPARE(test.dialogs.lines(), QStringList{});
    QCOMPARE(test.dialogs.fileDialogs.size(), 1);
    QVERIFY(test.dialogs.fileDialogs[0].save);
    // The name given without an extension gets ".db" added: "Наш каталог" becomes "Наш
    // каталог.db".
    const QString made = path + u".db"_s;
    QCOMPARE(Form1->Db.fileName(), made);
    QCOMPARE(listedNames(Form1), QStringList{});
    QCOMPARE(treeLines(ui(Form1).TreeView1), QStringList{});
    CatalogueFile file(made);
    QCOMPARE(file.rows("select count(*) from org;"), (std::vector<QStringList>{{u"0"_s}}));
    CatalogueFile source(delivered);
    // city, cat and dias are compared row by row, id and name, against the delivered file.
    for (const QByteArray list : {"city", "cat", "dias"}) {
        const QByteArray query = "select id, name from " + list + " order by id;";
        QCOMPARE(file.rows(query), source.rows(query));
    }
    QCOMPARE(tarmelon::rememberedCatalogue(), made);
    // Nothing is left beside it but the catalogue itself.
    QCOMPARE(QDir(test.workingFolder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"database.db"_s, u"diaspor.txt"_s, u"Наш каталог.db"_s}));
}

// Without the delivered catalogue in the program folder no file dialog is shown, one box explains
// why, and the open catalogue stays the same.
void CatalogueCommandsTest::newCatalogueWithoutTheDelivered()
{
    WindowTest test;
    test.writeCatalogue({{u"Дружба"_s}});
    QVERIFY(test.start());
    Form1->editingMode().enable();
    Form1->catalogueFiles().createCatalogue();
    QCOMPARE(test.dialogs.fileDialogs.size(), 0);
    QCOMPARE(test.dialogs.boxes.size(), 1);
    QVERIFY(test.dialogs.boxes[0].text.startsWith(u"Не найден каталог, поставляемый с программой"_s));
    QCOMPARE(Form1->Db.fileName(), test.cataloguePath());
}

void CatalogueCommandsTest::copyWhileAnotherConnectionWrites()
{
    WindowTest test;
    test.writeCatalogue({{u"Дружба"_s}, {u"Согласие"_s}});
    QVERIFY(test.start());
    // Another program is in the middle of a write: the copy takes what was
    // committed, whole.
    CatalogueFile other(test.cataloguePath());
    // "begin immediate" takes the write lock and leaves an uncommitted row. The copy is made
    // before the commit, so it must hold only the two committed rows and pass integrity_check.
    other.exec("begin immediate; insert into org(name) values ('Ещё не записано');");
    const QString path = QDir(test.workingFolder()).filePath(u"copy/Для коллеги.db"_s);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    test.dialogs.answerNextFileDialog(path);
    Form1->catalogueFiles().copyAction()->trigger();
    other.exec("commit;");
    QCOMPARE(test.dialogs.fileDialogs.size(), 1);
    QVERIFY(test.dialogs.fileDialogs[0].save);
    // section(u'/', -1) keeps only the file name that the save dialog suggests.
    QCOMPARE(test.dialogs.fileDialogs[0].suggestedPath.section(u'/', -1), u"database — копия.db"_s);
    QCOMPARE(test.dialogs.lines(),
             QStringList{u"information|%1|Копия каталога сохранена в файл «%2».\n"
                         "Копия не хранит журнал изменений: удалённые записи не уходят вместе с файлом."_s.arg(
                             Dialogs::applicationTitle(), path)});
    // Only the copy is in its folder: no journal or temporary file is left beside it.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"Для коллеги.db"_s});
    {
        CatalogueFile copy(path);
        QCOMPARE(copy.rows("pragma integrity_check;"), (std::vector<QStringList>{{u"ok"_s}}));
        QCOMPARE(copy.rows("select name from org order by id;"),
                 (std::vector<QStringList>{{u"Дружба"_s}, {u"Согласие"_s}}));
    }
    // And the program opens it.
    test.dialogs.clear();
    test.dialogs.answerNextFileDialog(path);
    Form1->catalogueFiles().openCatalogue();
    QCOMPARE(test.dialogs.lines(), QStringList{});
    QCOMPARE(listedNames(Form1), (QStringList{u"Дружба"_s, u"Согласие"_s}));
}

// One row saves into a folder that does not exist; the other saves over database.db in the working
// folder, the catalogue that is open.
void CatalogueCommandsTest::copyRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("box");
    QTest::newRow("into a folder that is not there") << u"gone/copy.db"_s << u"Копия каталога не сохранена: "_s;
    QTest::newRow("over the open catalogue") << u"database.db"_s << u"открытый сейчас каталог"_s;
}

void CatalogueCommandsTest::copyRefused()
{
    QFETCH(QString, target);
    QFETCH(QString, box);
    WindowTest test;
    test.writeCatalogue({{u"Дружба"_s}});
    QVERIFY(test.start());
    // Lists folders and hidden files as well, so a folder made or a file left by the refused copy
    // would change the list.
    const auto entries = [&] {
        return QDir(test.workingFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = entries();
    test.dialogs.answerNextFileDialog(QDir(test.workingFolder()).filePath(target));
    Form1->catalogueFiles().saveCatalogueCopy();
    QCOMPARE(test.dialogs.boxes.size(), 1);
    QCOMPARE(test.dialogs.boxes[0].kind, Dialogs::Kind::Error);
    QVERIFY2(test.dialogs.boxes[0].text.contains(box), qPrintable(test.dialogs.boxes[0].text));
    // A refused copy creates and changes nothing in the working folder, and the open catalogue
    // still holds its one record.
    QCOMPARE(entries(), before);
    QCOMPARE(test.stored("select name from org;"), (std::vector<QStringList>{{u"Дружба"_s}}));
}

QTEST_MAIN(CatalogueCommandsTest)
#include "tst_cataloguecommands.moc"
