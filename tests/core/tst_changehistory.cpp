// SPDX-License-Identifier: GPL-3.0-or-later
// The change history: each kind of step taken back and done again, a restart
// between, another program's change that refuses an undo, the order of steps,
// the bounds, and a catalogue that keeps no history.
#include "core/CatalogueWriting.h"
#include "core/ChangeHistory.h"
#include "core/Database.h"
#include "core/StatementTexts.h"
#include "core/WriteTransaction.h"
#include "support/core/Catalogue.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using tarmelon::ChangeHistory;
using tarmelon::Database;
using tarmelon::HistoryMove;
using tarmelon::StepKind;
using ReferenceList = tarmelon::statements::ReferenceList;
namespace statements = tarmelon::statements;

namespace {

using Rows = std::vector<QStringList>;

// Every table's rows, ids included, but the engine's counter of ids (which
// an undo leaves where it is) and the history's own.
Rows catalogueRows(const QString &path)
{
    // Each table is preceded by a row that names it, so equal rows in two tables do not compare
    // equal. Tables come sorted by name and rows by their first column, so the result does not
    // depend on insertion order.
    CatalogueFile file(path);
    Rows all;
    // sqlite_sequence holds the autoincrement counter and change_history holds the steps. Neither
    // returns to its start after an undo, so either would keep an undone catalogue from matching
    // its earlier rows.
    for (const QStringList &table : file.rows("select name from sqlite_schema where type='table' and name not in "
                                              "('sqlite_sequence','change_history') order by name;")) {
        all.push_back({u"table "_s + table[0]});
        const Rows rows = file.rows("select * from \"" + table[0].toUtf8() + "\" order by 1;");
        all.insert(all.end(), rows.begin(), rows.end());
    }
    return all;
}

// Every record shares these texts and differs only in name. Rewriting a record with its own name
// therefore writes the same texts again, as aStepThatChangedNothingIsNoStep relies on.
statements::RecordTexts record(const QString &name)
{
    return {name, u"Общество"_s, u"Петров П. П."_s, u"Москва"_s, u"ул. Мира, 1"_s, u"Армяне"_s};
}

// A catalogue as the program keeps one, three records and the three lists,
// with no history yet.
struct Catalogue
{
    WorkingFolder folder;
    QString path = folder.filePath(u"c.db"_s);
    // history is declared after db, so it is destroyed before the Database it is built on.
    std::unique_ptr<Database> db;
    std::unique_ptr<ChangeHistory> history;

    // The org table with ids 1 to 3 and the city, cat and dias lists are written through
    // CatalogueFile before any Database or history exists, so none of this setup is a step.
    explicit Catalogue(tarmelon::HistoryBounds bounds = {})
    {
        CatalogueFile file(path);
        file.createOrgTable();
        for (const QString &name : {u"Армянская община"_s, u"Татарский центр"_s, u"Немецкая автономия"_s})
            file.exec(statements::insertRecord(record(name)));
        for (const char *table : {"city", "cat", "dias"})
            file.exec("create table " + QByteArray(table)
                      + "(`id` integer primary key autoincrement, `name` varchar(128));");
        file.exec("insert into city(name) values('Москва'),('Казань'); insert into cat(name) values('Общество');"
                  "insert into dias(name) values('Армяне'),('Татары');");
        reopen(bounds);
    }

    // As the program does at its next start.
    void reopen(tarmelon::HistoryBounds bounds = {})
    {
        // The old history goes first because it was built on the Database about to be replaced.
        history.reset();
        db = std::make_unique<Database>();
        QVERIFY(db->open(path).ok());
        // true has the history kept in the file. bounds limits how many steps and how many bytes
        // stay, in the order used in theOldestStepsGoBeyondTheBounds.
        history = std::make_unique<ChangeHistory>(*db, true, bounds);
    }

    // One thing a person did: its statements and its step, in one transaction;
    // a step that only adds records may be kept as such.
    bool step(const QByteArray &statements, const tarmelon::StepDescription &description,
              bool keptAsAddedRecords = false)
    {
        // The write transaction is open before the step begins. store refuses added records begun
        // outside one, as addedRecordsAreKeptOnlyUnderTheWriteLock shows.
        tarmelon::WriteTransaction transaction(*db);
        if (!transaction.isOpen())
            return false;
        // Every step follows the same order: begin the step, run the statements, store the
        // description, then commit, all inside one transaction.
        ChangeHistory::Step step = keptAsAddedRecords ? history->beginAddingRecords() : history->beginStep();
        if (const Database::Result ran = db->exec(statements, nullptr, nullptr); !ran.ok()) {
            qWarning("%s", qPrintable(ran.errorText));
            return false;
        }
        // A failed store returns before the commit, so nothing is committed here and the caller
        // gets false.
        if (!step.store(description)) {
            qWarning("%s", qPrintable(step.errorText()));
            return false;
        }
        // The step and its change are committed together, and the result is whether that commit
        // succeeded.
        return transaction.commit();
    }

    Rows historyRows()
    {
        // The undone column changes on every move, so comparing these rows shows whether a refused
        // move left the history as it was.
        return CatalogueFile(path).rows("select id, kind, name, records, undone from change_history order by id;");
    }
};

QString failureOf(const HistoryMove &moved)
{
    // This is empty on success, so QCOMPARE against QString() passes then and prints the error
    // text when a move fails.
    return moved.ok ? QString() : moved.errorText;
}

// Records are named Импорт 1 to Импорт N. On the three-record catalogue they take ids 4 onward, so
// Импорт 2 is id 5 and Импорт 3 is id 6.
QByteArray importOf(int rows)
{
    QByteArray statements;
    for (int row = 1; row <= rows; ++row)
        statements += statements::insertRecord(record(u"Импорт %1"_s.arg(row)));
    return statements;
}

} // namespace

class ChangeHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void eachStepIsUndoneAndRedone_data();
    void eachStepIsUndoneAndRedone();
    void aStepSurvivesARestart_data();
    void aStepSurvivesARestart();
    void anotherProgramsChangeRefusesTheMoveWhole_data();
    void anotherProgramsChangeRefusesTheMoveWhole();
    void anUndoKeepsAnotherProgramsChangeOfOtherTexts();
    void anUndoOfAddedRecordsLeavesTheRecordsAddedAfterThem();
    void recordsAddedAfterAnUndoneStepAreKeptFromTheEnginesCounter();
    void addedRecordsThatAreNotAllTheStepDidAreNoStep_data();
    void addedRecordsThatAreNotAllTheStepDidAreNoStep();
    void addedRecordsAreKeptOnlyUnderTheWriteLock();
    void stepsAreTakenBackNewestFirst();
    void theOldestStepsGoBeyondTheBounds_data();
    void theOldestStepsGoBeyondTheBounds();
    void aStepThatChangedNothingIsNoStep();
    void aStepThatCannotBeKeptTakesItsChangeBack();
    void withoutKeepingNothingIsWritten_data();
    void withoutKeepingNothingIsWritten();
    void clearEmptiesTheHistory();
    void aCopyLeavesWithoutTheHistory();
};

void ChangeHistoryTest::eachStepIsUndoneAndRedone_data()
{
    QTest::addColumn<QByteArray>("statements");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("records");
    QTest::addColumn<qint64>("selected"); // the record the list then selects; 0: none
    QTest::addColumn<bool>("keptAsAddedRecords");
    // The catalogue holds ids 1 to 3, so the added record gets id 4, and the undo is expected to
    // point the list at 4.
    QTest::newRow("a record added") << statements::insertRecord(record(u"Новая община"_s)) << int(StepKind::RecordAdded)
                                    << 1 << qint64(4) << false;
    QTest::newRow("a record changed") << statements::updateRecord(record(u"Татарский центр «Очаг»"_s), 2)
                                      << int(StepKind::RecordChanged) << 1 << qint64(2) << false;
    QTest::newRow("a record deleted") << statements::deleteRecord(3) << int(StepKind::RecordDeleted) << 1 << qint64(3)
                                      << false;
    // An import selects no record, and its 50 rows count as 50 records in the step.
    QTest::newRow("an import") << importOf(50) << int(StepKind::Import) << 50 << qint64(0) << false;
    QTest::newRow("an import kept as added records")
        << importOf(50) << int(StepKind::Import) << 50 << qint64(0) << true;
    QTest::newRow("a record added kept as added records")
        << statements::insertRecord(record(u"Новая община"_s)) << int(StepKind::RecordAdded) << 1 << qint64(4) << true;
    // Each reference list is paired with its table name, so every list gets an add, a rename and a
    // delete of id 1, with readable row names and no selection.
    const std::pair<ReferenceList, const char *> lists[] = {
        {ReferenceList::Cities, "city"}, {ReferenceList::Categories, "cat"}, {ReferenceList::Nationalities, "dias"}};
    for (const auto &[list, table] : lists) {
        QTest::addRow("%s: a name added", table) << statements::insertReference(list, u"Новое имя"_s)
                                                 << int(StepKind::ReferenceStored) << 1 << qint64(0) << false;
        QTest::addRow("%s: a name changed", table) << statements::renameReference(list, 1, u"Другое имя"_s)
                                                   << int(StepKind::ReferenceStored) << 1 << qint64(0) << false;
        QTest::addRow("%s: a name deleted", table)
            << statements::deleteReference(list, 1) << int(StepKind::ReferenceDeleted) << 1 << qint64(0) << false;
    }
}

void ChangeHistoryTest::eachStepIsUndoneAndRedone()
{
    QFETCH(QByteArray, statements);
    QFETCH(int, kind);
    QFETCH(int, records);
    QFETCH(qint64, selected);
    QFETCH(bool, keptAsAddedRecords);
    Catalogue catalogue;
    const Rows before = catalogueRows(catalogue.path);
    // The kind travels through the data table as int and is cast back here.
    QVERIFY(catalogue.step(statements, {StepKind(kind), u"Имя шага"_s, records}, keptAsAddedRecords));
    const Rows after = catalogueRows(catalogue.path);
    // This guards against statements that changed nothing, which would let the undo checks pass
    // trivially.
    QVERIFY(after != before);
    const std::optional<tarmelon::HistoryStep> next = catalogue.history->nextUndo();
    QVERIFY(next.has_value());
    QCOMPARE(int(next->kind), kind);
    QCOMPARE(next->name, u"Имя шага"_s);
    QCOMPARE(next->records, records);
    // Added records are kept as their first id and 8 bytes of each.
    if (keptAsAddedRecords)
        QCOMPARE(next->bytes, 8 + 8 * records);
    else
        QVERIFY(next->bytes > 0);
    // The step's time is in UTC and within a minute of now.
    QVERIFY(qAbs(next->time.secsTo(QDateTime::currentDateTimeUtc())) < 60);

    // Two rounds show that a redone step can be taken back again under the same id.
    for (int round = 0; round < 2; ++round) {
        const HistoryMove undone = catalogue.history->undo();
        QCOMPARE(failureOf(undone), QString());
        QCOMPARE(undone.step->id, next->id);
        QCOMPARE(undone.record, selected > 0 ? std::optional<qint64>(selected) : std::nullopt);
        QCOMPARE(catalogueRows(catalogue.path), before);
        // With the one step taken back, nothing is left to undo, and that same step is next to
        // redo.
        QCOMPARE(catalogue.history->nextUndo(), std::nullopt);
        QCOMPARE(catalogue.history->nextRedo()->id, next->id);

        const HistoryMove redone = catalogue.history->redo();
        QCOMPARE(failureOf(redone), QString());
        QCOMPARE(catalogueRows(catalogue.path), after);
        QCOMPARE(catalogue.history->nextRedo(), std::nullopt);
    }
    // Once the last redo is done, another redo fails with a message and changes nothing.
    QCOMPARE(failureOf(catalogue.history->redo()), u"Повторять нечего."_s);
}

void ChangeHistoryTest::aStepSurvivesARestart_data()
{
    QTest::addColumn<QByteArray>("statements");
    QTest::addColumn<bool>("keptAsAddedRecords");
    QTest::newRow("a record deleted") << statements::deleteRecord(2) << false;
    QTest::newRow("an import kept as added records") << importOf(3) << true;
}

void ChangeHistoryTest::aStepSurvivesARestart()
{
    QFETCH(QByteArray, statements);
    QFETCH(bool, keptAsAddedRecords);
    Catalogue catalogue;
    const Rows before = catalogueRows(catalogue.path);
    // The kind is not checked here, so one description serves both rows, the import included.
    QVERIFY(catalogue.step(statements, {StepKind::RecordDeleted, u"Татарский центр"_s}, keptAsAddedRecords));
    const Rows after = catalogueRows(catalogue.path);
    // A fresh Database and ChangeHistory are made before the undo, so the step must be read back
    // from the file.
    catalogue.reopen();
    QCOMPARE(failureOf(catalogue.history->undo()), QString());
    QCOMPARE(catalogueRows(catalogue.path), before);
    // Taken back, it stays taken back, and can be done again.
    catalogue.reopen();
    // The undone flag also comes from the file after the second restart.
    QCOMPARE(catalogue.history->nextUndo(), std::nullopt);
    QCOMPARE(catalogue.history->nextRedo()->name, u"Татарский центр"_s);
    QCOMPARE(failureOf(catalogue.history->redo()), QString());
    QCOMPARE(catalogueRows(catalogue.path), after);
}

void ChangeHistoryTest::anotherProgramsChangeRefusesTheMoveWhole_data()
{
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<bool>("undoFirst"); // the step is taken back, then done again
    QTest::addColumn<QByteArray>("elsewhere");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("keptAsAddedRecords");
    const QByteArray added = statements::insertRecord(record(u"Новая община"_s));
    // The added record gets id 4. An edit by another connection after the step refuses the undo,
    // and the message names the record by its current texts.
    QTest::newRow("an added record changed")
        << added << false << QByteArray("update org set address='ул. Ленина, 2' where id=4;")
        << u"Отмена не выполнена, ничего не изменено: после этого шага в другой программе изменили запись "
           u"«Новая община» (№ 4)."_s
        << false;
    QTest::newRow("an added record renamed")
        << added << false << QByteArray("update org set name='Иначе' where id=4;")
        << u"Отмена не выполнена, ничего не изменено: после этого шага в другой программе изменили запись "
           u"«Иначе» (№ 4)."_s
        << false;
    // A record deleted elsewhere is still named by the name the step kept for it.
    QTest::newRow("an added record deleted")
        << added << false << QByteArray("delete from org where id=4;")
        << u"Отмена не выполнена, ничего не изменено: после этого шага в другой программе удалили запись "
           u"«Новая община» (№ 4)."_s
        << false;
    QTest::newRow("a changed record changed again")
        << statements::updateRecord(record(u"Центр"_s), 2) << false
        << QByteArray("update org set name='Центр «Очаг»' where id=2;")
        << u"Отмена не выполнена, ничего не изменено: после этого шага в другой программе изменили запись "
           u"«Центр «Очаг»» (№ 2)."_s
        << false;
    // The step deletes id 1 and another program then writes a record under id 1, so the undo would
    // need an id that is already taken.
    QTest::newRow("a deleted record's id given again")
        << statements::deleteRecord(1) << false << QByteArray("insert into org(id,name) values(1,'Чужая');")
        << u"Отмена не выполнена, ничего не изменено: после этого шага в другой программе записали запись "
           u"«Чужая» (№ 1) под тем же номером."_s
        << false;
    // Of the three imported rows only the changed one is named: Импорт 2, id 5.
    QTest::newRow("one row of an import changed")
        << importOf(3) << false << QByteArray("update org set director='Иванов' where id=5;")
        << u"Отмена не выполнена, ничего не изменено: после этого шага в другой программе изменили запись "
           u"«Импорт 2» (№ 5)."_s
        << false;
    // A reference change is refused as well, and the message names the list instead of a record
    // number.
    QTest::newRow("a renamed city deleted")
        << statements::renameReference(ReferenceList::Cities, 2, u"Казань-на-Волге"_s) << false
        << QByteArray("delete from city where id=2;")
        << u"Отмена не выполнена, ничего не изменено: после этого шага в другой программе удалили город "
           u"«Казань-на-Волге» в справочнике городов."_s
        << false;
    // With undoFirst the deletion is taken back, which brings record 2 back. Another program then
    // edits it, so the redo is refused with Повтор in the message.
    QTest::newRow("a deleted record changed before it is deleted again")
        << statements::deleteRecord(2) << true << QByteArray("update org set name='Изменённый' where id=2;")
        << u"Повтор не выполнен, ничего не изменено: после этого шага в другой программе изменили запись "
           u"«Изменённый» (№ 2)."_s
        << false;
    // Records kept as added: each compared with its digest; a deleted one
    // has no name left to give.
    QTest::newRow("a record added by an import changed")
        << importOf(3) << false << QByteArray("update org set director='Иванов' where id=5;")
        << u"Отмена не выполнена, ничего не изменено: после этого шага в другой программе изменили запись "
           u"«Импорт 2» (№ 5)."_s
        << true;
    QTest::newRow("a record added by an import renamed")
        << importOf(3) << false << QByteArray("update org set name='Иначе' where id=5;")
        << u"Отмена не выполнена, ничего не изменено: после этого шага в другой программе изменили запись "
           u"«Иначе» (№ 5)."_s
        << true;
    // Records kept as added have only their 8 bytes each, so a deleted one is named by its number
    // alone.
    QTest::newRow("a record added by an import deleted")
        << importOf(3) << false << QByteArray("delete from org where id=5;")
        << u"Отмена не выполнена, ничего не изменено: после этого шага в другой программе удалили запись "
           u"(№ 5)."_s
        << true;
    // id 6 is the last of the range 4 to 6, and its deletion is found too.
    QTest::newRow("the last record added by an import deleted")
        << importOf(3) << false << QByteArray("delete from org where id=6;")
        << u"Отмена не выполнена, ничего не изменено: после этого шага в другой программе удалили запись "
           u"(№ 6)."_s
        << true;
    // The import is undone, freeing ids 4 to 6. Another program reuses 5, so the redo is refused.
    QTest::newRow("an id of an import taken back given again")
        << importOf(3) << true << QByteArray("insert into org(id,name) values(5,'Чужая');")
        << u"Повтор не выполнен, ничего не изменено: после этого шага в другой программе записали запись "
           u"«Чужая» (№ 5) под тем же номером."_s
        << true;
}

void ChangeHistoryTest::anotherProgramsChangeRefusesTheMoveWhole()
{
    QFETCH(QByteArray, step);
    QFETCH(bool, undoFirst);
    QFETCH(QByteArray, elsewhere);
    QFETCH(QString, refusal);
    QFETCH(bool, keptAsAddedRecords);
    Catalogue catalogue;
    // Every row uses the same kind and name; only the statements, the other change and
    // keptAsAddedRecords differ.
    QVERIFY(catalogue.step(step, {StepKind::RecordChanged, u"Шаг"_s}, keptAsAddedRecords));
    if (undoFirst)
        QCOMPARE(failureOf(catalogue.history->undo()), QString());
    // A second Database on the same file stands for another program, and its change is outside the
    // history.
    Database other;
    QVERIFY(other.open(catalogue.path).ok());
    QVERIFY(other.exec(elsewhere, nullptr, nullptr).ok());
    // This snapshot is taken after the other program's change, so the checks below show that the
    // refused move wrote nothing.
    const Rows before = catalogueRows(catalogue.path);
    const Rows historyBefore = catalogue.historyRows();

    const HistoryMove moved = undoFirst ? catalogue.history->redo() : catalogue.history->undo();
    QCOMPARE(failureOf(moved), refusal);
    // Even a refused move reports the step it tried.
    QCOMPARE(moved.step->name, u"Шаг"_s);
    QCOMPARE(catalogueRows(catalogue.path), before);
    // The history is unchanged as well: the step stays done, or undone, as before.
    QCOMPARE(catalogue.historyRows(), historyBefore);
}

void ChangeHistoryTest::anUndoKeepsAnotherProgramsChangeOfOtherTexts()
{
    // A step changes only the texts that differ; the others another program
    // may change, and taking the step back writes over none of them.
    Catalogue catalogue;
    // record() gives record 2 the texts it already has except the name, so this step writes only
    // the name. The etn value Татары set afterwards survives the undo, which returns the name to
    // Татарский центр.
    QVERIFY(catalogue.step(statements::updateRecord(record(u"Центр"_s), 2), {StepKind::RecordChanged, u"Центр"_s}));
    Database other;
    QVERIFY(other.open(catalogue.path).ok());
    QVERIFY(other.exec("update org set etn='Татары' where id=2;", nullptr, nullptr).ok());
    QCOMPARE(failureOf(catalogue.history->undo()), QString());
    QCOMPARE(CatalogueFile(catalogue.path).rows("select name, etn from org where id=2;"),
             (Rows{{u"Татарский центр"_s, u"Татары"_s}}));
}

void ChangeHistoryTest::anUndoOfAddedRecordsLeavesTheRecordsAddedAfterThem()
{
    Catalogue catalogue;
    // The import takes ids 4 to 6.
    QVERIFY(catalogue.step(importOf(3), {StepKind::Import, u"файл.csv"_s, 3}, true));
    Database other;
    QVERIFY(other.open(catalogue.path).ok());
    // Added after the import, this record gets id 7.
    QVERIFY(other.exec(statements::insertRecord(record(u"Чужая"_s)), nullptr, nullptr).ok());
    const Rows before = catalogueRows(catalogue.path);
    QCOMPARE(failureOf(catalogue.history->undo()), QString());
    // Only ids 4 to 6 are removed, and id 7 remains.
    QCOMPARE(CatalogueFile(catalogue.path).rows("select id, name from org where id>3;"), (Rows{{u"7"_s, u"Чужая"_s}}));
    QCOMPARE(failureOf(catalogue.history->redo()), QString());
    // before already includes record 7, so the redo puts back 4 to 6 next to it.
    QCOMPARE(catalogueRows(catalogue.path), before);
}

void ChangeHistoryTest::recordsAddedAfterAnUndoneStepAreKeptFromTheEnginesCounter()
{
    // The engine gives no id twice: after an undo the next records start
    // above the ones taken back, not above the largest id left.
    Catalogue catalogue;
    // catalogueRows leaves out sqlite_sequence, so atStart still matches after the engine's
    // counter has moved.
    const Rows atStart = catalogueRows(catalogue.path);
    QVERIFY(catalogue.step(importOf(3), {StepKind::Import, u"первый.csv"_s, 3}, true));
    QCOMPARE(failureOf(catalogue.history->undo()), QString());
    QVERIFY(catalogue.step(importOf(2), {StepKind::Import, u"второй.csv"_s, 2}, true));
    // The first import used 4 to 6 and was taken back, so the second starts at 7.
    QCOMPARE(CatalogueFile(catalogue.path).rows("select id from org where id>3;"), (Rows{{u"7"_s}, {u"8"_s}}));
    const Rows afterSecond = catalogueRows(catalogue.path);
    // The newest step still done is the second import, so it is the one taken back.
    const HistoryMove undone = catalogue.history->undo();
    QCOMPARE(failureOf(undone), QString());
    QCOMPARE(undone.step->name, u"второй.csv"_s);
    // The first import was already undone, so undoing the second returns the catalogue to its
    // start.
    QCOMPARE(catalogueRows(catalogue.path), atStart);
    QCOMPARE(failureOf(catalogue.history->redo()), QString());
    QCOMPARE(catalogueRows(catalogue.path), afterSecond);
}

void ChangeHistoryTest::addedRecordsThatAreNotAllTheStepDidAreNoStep_data()
{
    QTest::addColumn<QByteArray>("statements");
    QTest::addColumn<QString>("reason");
    const QString didMore = u"шаг добавления записей изменил в каталоге и другое"_s;
    const QByteArray added = statements::insertRecord(record(u"Новая община"_s));
    // A step begun with beginAddingRecords may only add records. An update, a delete, an edit of
    // the added record or an insert into a list each counts as doing more.
    QTest::newRow("a record changed") << statements::updateRecord(record(u"Центр"_s), 2) << didMore;
    QTest::newRow("a record deleted") << statements::deleteRecord(1) << didMore;
    QTest::newRow("a record added, then changed") << added + "update org set name='Иначе' where id=4;" << didMore;
    QTest::newRow("a record added, another deleted") << added + statements::deleteRecord(1) << didMore;
    QTest::newRow("a name added to a list")
        << added + statements::insertReference(ReferenceList::Cities, u"Уфа"_s) << didMore;
    // Ids 10 and 12 leave a gap at 11. Added records are kept as a first id plus 8 bytes each, so
    // they must have ids in a row.
    QTest::newRow("records given ids apart") << QByteArray("insert into org(id,name) values(10,'А'),(12,'Б');")
                                             << u"добавленные записи получили номера не подряд"_s;
}

void ChangeHistoryTest::addedRecordsThatAreNotAllTheStepDidAreNoStep()
{
    QFETCH(QByteArray, statements);
    QFETCH(QString, reason);
    Catalogue catalogue;
    // The transaction is open, so the write-lock rule is met and the failure comes from the
    // statements alone. It is never committed.
    tarmelon::WriteTransaction transaction(*catalogue.db);
    ChangeHistory::Step step = catalogue.history->beginAddingRecords();
    QVERIFY(catalogue.db->exec(statements, nullptr, nullptr).ok());
    QVERIFY(!step.store({StepKind::Import, u"файл.csv"_s}));
    // The error text is a fixed prefix followed by the row's reason.
    QCOMPARE(step.errorText(), u"Изменение не записано в журнал: "_s + reason);
}

void ChangeHistoryTest::addedRecordsAreKeptOnlyUnderTheWriteLock()
{
    // Without it another program's records could be taken for the step's.
    Catalogue catalogue;
    // There is no WriteTransaction here, so the records are added outside one.
    ChangeHistory::Step step = catalogue.history->beginAddingRecords();
    QVERIFY(catalogue.db->exec(importOf(2), nullptr, nullptr).ok());
    QVERIFY(!step.store({StepKind::Import, u"файл.csv"_s, 2}));
    QCOMPARE(step.errorText(), u"Изменение не записано в журнал: добавление записей начато вне транзакции записи"_s);
}

void ChangeHistoryTest::stepsAreTakenBackNewestFirst()
{
    Catalogue catalogue;
    const Rows atStart = catalogueRows(catalogue.path);
    // А gets id 4, and Б gets id 5 below.
    QVERIFY(catalogue.step(statements::insertRecord(record(u"А"_s)), {StepKind::RecordAdded, u"А"_s}));
    const Rows afterA = catalogueRows(catalogue.path);
    QVERIFY(catalogue.step(statements::insertRecord(record(u"Б"_s)), {StepKind::RecordAdded, u"Б"_s}));
    QCOMPARE(catalogue.history->undo().step->name, u"Б"_s);
    QCOMPARE(catalogue.history->undo().step->name, u"А"_s);
    QCOMPARE(catalogueRows(catalogue.path), atStart);
    QCOMPARE(failureOf(catalogue.history->undo()), u"Отменять нечего."_s);
    // Redo brings back the oldest undone step first.
    QCOMPARE(catalogue.history->redo().step->name, u"А"_s);
    QCOMPARE(catalogueRows(catalogue.path), afterA);

    // A new step drops the one that could have been done again; its id is
    // new, above those of the records taken back.
    QVERIFY(catalogue.step(statements::insertRecord(record(u"В"_s)), {StepKind::RecordAdded, u"В"_s}));
    QCOMPARE(catalogue.history->nextRedo(), std::nullopt);
    // Б held id 5, yet В gets 6 even though 5 is now free.
    QCOMPARE(CatalogueFile(catalogue.path).rows("select id from org where name='В';"), (Rows{{u"6"_s}}));
    QVERIFY(catalogue.step(statements::deleteRecord(1), {StepKind::RecordDeleted, u"Армянская община"_s}));
    QCOMPARE(catalogue.history->undo().step->name, u"Армянская община"_s);

    // steps() lists the newest first and marks undone steps.
    const std::vector<tarmelon::HistoryStep> steps = catalogue.history->steps();
    QStringList listed;
    for (const tarmelon::HistoryStep &step : steps)
        listed.append(step.name + (step.undone ? u" (отменён)"_s : QString()));
    QCOMPARE(listed, QStringList({u"Армянская община (отменён)"_s, u"В"_s, u"А"_s}));

    // Back through a chosen step: it and every later one still done.
    const HistoryMove through = catalogue.history->undoThrough(steps[2].id);
    QCOMPARE(failureOf(through), QString());
    QCOMPARE(through.step->name, u"А"_s);
    QCOMPARE(catalogueRows(catalogue.path), atStart);
    // As the oldest undone step, А is next to redo.
    QCOMPARE(catalogue.history->nextRedo()->name, u"А"_s);
    // The chosen step is already undone, so a second call finds nothing to take back.
    QCOMPARE(failureOf(catalogue.history->undoThrough(steps[2].id)), u"Отменять нечего."_s);
}

void ChangeHistoryTest::theOldestStepsGoBeyondTheBounds_data()
{
    QTest::addColumn<int>("maxSteps");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("bytesPerStep"); // about, in the record's address
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("keptAsAddedRecords"); // then 16 bytes a step
    // 1003 small steps against a limit of 1000 keep the newest 1000, named 4 to 1003.
    QTest::newRow("a thousand steps") << 1000 << qint64(100'000'000) << 1003 << 10 << 1000 << false;
    QTest::newRow("within both") << 1000 << qint64(100'000'000) << 20 << 10 << 20 << false;
    // At about 10 000 bytes a step, a 25 000 byte bound keeps 2 of 8 steps.
    QTest::newRow("more bytes than allowed") << 1000 << qint64(25'000) << 8 << 10'000 << 2 << false;
    // A single step larger than the byte bound is still kept when it is the newest.
    QTest::newRow("one step above the bytes, the newest") << 1000 << qint64(25'000) << 2 << 40'000 << 1 << false;
    // At 16 bytes a step, 6 steps make 96 bytes, within 100; a seventh would make 112.
    QTest::newRow("more bytes of added records than allowed") << 1000 << qint64(100) << 8 << 10 << 6 << true;
}

void ChangeHistoryTest::theOldestStepsGoBeyondTheBounds()
{
    QFETCH(int, maxSteps);
    QFETCH(qint64, maxBytes);
    QFETCH(int, steps);
    QFETCH(int, bytesPerStep);
    QFETCH(int, kept);
    QFETCH(bool, keptAsAddedRecords);
    Catalogue catalogue({maxSteps, maxBytes});
    // Every step commits, and turning synchronous off lets the SQLite commits skip their syncs,
    // which keeps the 1003-step row quick.
    QVERIFY(catalogue.db->exec("pragma synchronous=off;", nullptr, nullptr).ok());
    for (int step = 1; step <= steps; ++step) {
        statements::RecordTexts texts = record(QString::number(step));
        // The address text carries the step's size.
        texts.address = QString(bytesPerStep, u'x');
        QVERIFY(catalogue.step(statements::insertRecord(texts), {StepKind::RecordAdded, QString::number(step)},
                               keptAsAddedRecords));
    }
    const std::vector<tarmelon::HistoryStep> left = catalogue.history->steps();
    QCOMPARE(int(left.size()), kept);
    // front is the newest step and back the oldest one kept; with 1000 of 1003 kept, back is named
    // 4.
    QCOMPARE(left.front().name, QString::number(steps));
    QCOMPARE(left.back().name, QString::number(steps - kept + 1));
}

void ChangeHistoryTest::aStepThatChangedNothingIsNoStep()
{
    Catalogue catalogue;
    // Record 2 rewritten with the texts it already has changes nothing.
    QVERIFY(catalogue.step(statements::updateRecord(record(u"Татарский центр"_s), 2),
                           {StepKind::RecordChanged, u"Татарский центр"_s}));
    // A select changes nothing either, yet both calls of step() return true.
    QVERIFY(catalogue.step("select * from org;", {StepKind::RecordChanged, u"Ничего"_s}));
    // Neither of the two steps is stored.
    QCOMPARE(catalogue.history->steps().size(), 0u);
}

void ChangeHistoryTest::aStepThatCannotBeKeptTakesItsChangeBack()
{
    Catalogue catalogue;
    // A table of that name that is not the history's.
    CatalogueFile(catalogue.path).exec("create table change_history(note text);");
    // before is taken after that table is created, so it is part of the comparison.
    const Rows before = catalogueRows(catalogue.path);
    tarmelon::WriteTransaction transaction(*catalogue.db);
    ChangeHistory::Step step = catalogue.history->beginStep();
    QVERIFY(catalogue.db->exec(statements::deleteRecord(1), nullptr, nullptr).ok());
    // store writes into the existing table and fails, and the engine's message follows the fixed
    // prefix.
    QVERIFY(!step.store({StepKind::RecordDeleted, u"Армянская община"_s}));
    QCOMPARE(step.errorText(), u"Изменение не записано в журнал: no such column: undone"_s);
    // The step shares this transaction with the deletion, so rolling it back takes back the
    // deletion as well.
    transaction.rollback();
    QCOMPARE(catalogueRows(catalogue.path), before);
}

void ChangeHistoryTest::withoutKeepingNothingIsWritten_data()
{
    QTest::addColumn<QByteArray>("statements");
    QTest::addColumn<bool>("keptAsAddedRecords");
    QTest::newRow("a record deleted") << statements::deleteRecord(1) << false;
    QTest::newRow("an import") << importOf(3) << true;
}

void ChangeHistoryTest::withoutKeepingNothingIsWritten()
{
    QFETCH(QByteArray, statements);
    QFETCH(bool, keptAsAddedRecords);
    Catalogue catalogue;
    // false: this history keeps nothing.
    ChangeHistory notKept(*catalogue.db, false);
    QVERIFY(!notKept.isKept());
    tarmelon::WriteTransaction transaction(*catalogue.db);
    ChangeHistory::Step step = keptAsAddedRecords ? notKept.beginAddingRecords() : notKept.beginStep();
    QVERIFY(catalogue.db->exec(statements, nullptr, nullptr).ok());
    // store succeeds even though nothing is written.
    QVERIFY(step.store({StepKind::RecordDeleted, u"Армянская община"_s}));
    QVERIFY(transaction.commit());
    // Not even the change_history table is created.
    QCOMPARE(CatalogueFile(catalogue.path).rows("select name from sqlite_schema where name='change_history';"), Rows{});
    QCOMPARE(notKept.steps().size(), 0u);
    QCOMPARE(failureOf(notKept.undo()), u"Отменять нечего."_s);
    // clear also succeeds with nothing to clear.
    QVERIFY(notKept.clear());
}

void ChangeHistoryTest::clearEmptiesTheHistory()
{
    Catalogue catalogue;
    const Rows before = catalogueRows(catalogue.path);
    // Records 1 and 2 are deleted, then the second deletion is undone, so record 1 stays deleted
    // and record 2 is back.
    QVERIFY(catalogue.step(statements::deleteRecord(1), {StepKind::RecordDeleted, u"Армянская община"_s}));
    QVERIFY(catalogue.step(statements::deleteRecord(2), {StepKind::RecordDeleted, u"Татарский центр"_s}));
    QCOMPARE(failureOf(catalogue.history->undo()), QString());
    const Rows after = catalogueRows(catalogue.path);
    // clear drops both the done step and the undone one without touching the catalogue rows.
    QVERIFY(catalogue.history->clear());
    QCOMPARE(catalogue.history->steps().size(), 0u);
    QCOMPARE(catalogue.history->nextUndo(), std::nullopt);
    QCOMPARE(catalogue.history->nextRedo(), std::nullopt);
    QCOMPARE(catalogueRows(catalogue.path), after);
    // The deletion of record 1 stays after the clear, so the catalogue still differs from its
    // start.
    QVERIFY(after != before);
}

void ChangeHistoryTest::aCopyLeavesWithoutTheHistory()
{
    Catalogue catalogue;
    // This name is later searched for in the raw bytes of the file and of the copy.
    const QByteArray secret = "Община, которой больше нет";
    QVERIFY(catalogue.step(statements::insertRecord(record(QString::fromUtf8(secret))),
                           {StepKind::RecordAdded, u"запись"_s}));
    QVERIFY(catalogue.step(statements::deleteRecord(4), {StepKind::RecordDeleted, u"запись"_s}));
    QFile file(catalogue.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The name is still in the original file's bytes after its record was added and then deleted.
    QVERIFY(file.readAll().contains(secret));

    const QString copyPath = catalogue.folder.filePath(u"copy.db"_s);
    // The copy's bytes lack the name, yet it has the same rows as the catalogue, and a history
    // opened on it has no steps.
    const tarmelon::CatalogueWriting written = tarmelon::writeCatalogueCopy(*catalogue.db, copyPath);
    QVERIFY2(written.ok, qPrintable(written.errorText));
    QFile copy(copyPath);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QVERIFY(!copy.readAll().contains(secret));
    QCOMPARE(catalogueRows(copyPath), catalogueRows(catalogue.path));
    Database copied;
    QVERIFY(copied.open(copyPath).ok());
    // A kept history opened on the copy finds no steps.
    QCOMPARE(ChangeHistory(copied, true).steps().size(), 0u);
}

QTEST_GUILESS_MAIN(ChangeHistoryTest)
#include "tst_changehistory.moc"
