// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CatalogueWriting.h"

#include "core/CatalogueFileCheck.h"
#include "core/Database.h"
#include "core/HistoryTable.h"
#include "core/OnlineBackup.h"
#include "core/Statement.h"
#include "core/StatementTexts.h"
#include "core/WriteTransaction.h"

#include <QDir>
#include <QThread>

#include <sqlite3.h>

#include <array>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

using statements::ReferenceList;

constexpr std::array referenceLists = {ReferenceList::Cities, ReferenceList::Categories, ReferenceList::Nationalities};

// About a megabyte a step: the source is locked for a moment only, and a copy
// of a large catalogue can still be stopped.
constexpr int pagesPerStep = 256;
// Another program that writes again and again would make the copy start over
// for ever; after this many new starts the rest is copied in one step, which
// holds the other program off until it is done.
constexpr int restartsBeforeOneStep = 3;
// How often, a tenth of a second apart, a step waits for another program's lock.
constexpr int lockRetries = 50;

CatalogueWriting failed(const QString &text)
{
    return {false, false, text};
}

// The reference lists as the delivered catalogue declares them.
QByteArray createReferenceTable(ReferenceList list)
{
    return "create table " + statements::referenceTable(list)
           + "(`id` integer primary key autoincrement, `name` varchar(128));";
}

bool isEmptyDatabase(Database &db)
{
    Statement schema(db, "select count(*) from sqlite_schema;");
    return schema.step() == SQLITE_ROW && schema.columnInt64(0) == 0;
}

// Copies one list's rows, ids kept, inside the target's transaction.
QString copyReferenceList(Database &delivered, Database &target, ReferenceList list)
{
    const QByteArray table = statements::referenceTable(list);
    const QByteArray selectText = "select id,name from " + table + ";";
    Statement rows(delivered, bytesOf(selectText));
    if (rows.prepareCode() != SQLITE_OK)
        return delivered.errorText();
    const QByteArray insertText = "insert into " + table + "(id,name) values(?1,?2);";
    Statement insert(target, bytesOf(insertText));
    if (insert.prepareCode() != SQLITE_OK)
        return target.errorText();
    int stepped = SQLITE_ROW;
    while ((stepped = rows.step()) == SQLITE_ROW) {
        insert.bindInt64(1, rows.columnInt64(0));
        if (rows.columnType(1) == SQLITE_NULL)
            insert.bindNull(2);
        else
            insert.bindText(2, rows.columnText(1));
        if (insert.step() != SQLITE_DONE)
            return target.errorText();
        insert.reset();
    }
    return stepped == SQLITE_DONE ? QString() : delivered.errorText();
}

// Runs one statement on the copy and tells the engine's text on failure.
QString run(Database &db, const QByteArray &text)
{
    return db.exec(text, nullptr, nullptr).errorText;
}

QString copyProblem(const QString &reason)
{
    return u"Копия каталога не сохранена: %1"_s.arg(reason);
}

} // namespace

CatalogueWriting writeNewCatalogue(const QString &deliveredCatalogue, const QString &path)
{
    const auto notMade = [](const QString &reason) { return failed(u"Каталог не создан: %1"_s.arg(reason)); };
    const CatalogueFileCheck source = checkCatalogueFile(deliveredCatalogue);
    if (source.kind != CatalogueFileKind::Catalogue)
        return notMade(u"справочники берутся из каталога, поставленного с программой. "_s + source.problemText);
    Database delivered;
    if (const Database::Result opened = delivered.open(deliveredCatalogue, Database::OpenMode::ReadOnly); !opened.ok())
        return notMade(opened.errorText);

    Database target;
    if (const Database::Result opened = target.open(path); !opened.ok())
        return notMade(opened.errorText);
    WriteTransaction transaction(target);
    if (!transaction.isOpen())
        return notMade(transaction.errorText());
    if (!isEmptyDatabase(target))
        return notMade(u"файл «%1» не пуст."_s.arg(QDir::toNativeSeparators(path)));
    if (const QString problem = run(target, statements::createOrgTable()); !problem.isEmpty())
        return notMade(problem);
    for (const ReferenceList list : referenceLists) {
        QString problem = run(target, createReferenceTable(list));
        if (problem.isEmpty())
            problem = copyReferenceList(delivered, target, list);
        if (!problem.isEmpty())
            return notMade(problem);
    }
    if (!transaction.commit())
        return notMade(transaction.errorText());
    return {true, false, {}};
}

CatalogueWriting writeCatalogueCopy(Database &source, const QString &path, const Progress &progress)
{
    Database copy;
    if (const Database::Result opened = copy.open(path); !opened.ok())
        return failed(copyProblem(opened.errorText));
    {
        OnlineBackup backup(copy, source);
        if (!backup.isStarted())
            return failed(copyProblem(copy.errorText()));
        int restarts = 0;
        int lockWaits = 0;
        int remainingBefore = -1;
        for (;;) {
            const int stepped = backup.step(restarts < restartsBeforeOneStep ? pagesPerStep : -1);
            if (stepped == SQLITE_DONE)
                break;
            if (stepped == SQLITE_BUSY || stepped == SQLITE_LOCKED) {
                if (++lockWaits > lockRetries)
                    return failed(copyProblem(u"каталог занят другой программой."_s));
                QThread::msleep(100);
                continue;
            }
            if (stepped != SQLITE_OK) {
                backup.finish();
                return failed(copyProblem(copy.errorText()));
            }
            const int remaining = backup.remainingPages();
            if (remainingBefore >= 0 && remaining > remainingBefore)
                ++restarts;
            remainingBefore = remaining;
            if (progress && !progress(backup.pageCount() - remaining, backup.pageCount()))
                return {false, true, {}};
        }
        if (backup.finish() != SQLITE_OK)
            return failed(copyProblem(copy.errorText()));
    }
    // VACUUM writes every page anew and leaves out the free ones, where the
    // dropped history and the records deleted before would still be legible.
    const QByteArray withoutHistory = "drop table if exists " + QByteArray(historyTableName.data()) + ";";
    for (const QByteArray &text : {withoutHistory, QByteArray("pragma journal_mode=delete;"), QByteArray("vacuum;")}) {
        if (const QString problem = run(copy, text); !problem.isEmpty())
            return failed(copyProblem(problem));
    }
    Statement integrity(copy, "pragma integrity_check;");
    if (integrity.step() != SQLITE_ROW)
        return failed(copyProblem(copy.errorText()));
    const std::string_view verdict = integrity.columnText(0);
    if (verdict != "ok")
        return failed(copyProblem(u"копия не прошла проверку целостности (%1)."_s.arg(
            QString::fromUtf8(verdict.data(), static_cast<qsizetype>(verdict.size())))));
    return {true, false, {}};
}

} // namespace tarmelon
