// SPDX-License-Identifier: GPL-3.0-or-later
// Any text value, written as a literal, must come back from the engine whole and
// unchanged, and the statement around it must stay exactly one statement: a
// value can neither end its literal early nor add a statement of its own.
#include "core/Database.h"
#include "core/DbText.h"
#include "core/SqlLiteral.h"
#include "core/Statement.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const char *what, const QByteArray &statement)
{
    std::fprintf(stderr, "%s\nstatement: %s\n", what, statement.toHex(' ').constData());
    std::abort();
}

struct Rows
{
    int count = 0;
    int columns = 0;
    QByteArray value;
    bool isNull = false;
};

int collect(void *argument, int columnCount, char **values, char ** /*names*/)
{
    auto *rows = static_cast<Rows *>(argument);
    ++rows->count;
    rows->columns = columnCount;
    rows->isNull = columnCount < 1 || values[0] == nullptr;
    if (!rows->isNull)
        rows->value = QByteArray(values[0]);
    return 0;
}

tarmelon::Database &connection()
{
    static tarmelon::Database *db = [] {
        auto *opened = new tarmelon::Database;
        if (!opened->open(u":memory:"_s).ok())
            std::abort();
        return opened;
    }();
    return *db;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    QByteArray input(bytes, static_cast<qsizetype>(size));
    QString value = QString::fromUtf8(input);
    if (std::memchr(bytes, 0, size) == nullptr && tarmelon::isWellFormedUtf8(bytes, size)) {
        if (value.toUtf8() != input)
            fail("well-formed UTF-8 did not survive the way into a QString and back", input);
    } else {
        // Most raw inputs are no text a person could type; make them one (a
        // replacement character for each broken sequence, no NUL) rather than
        // throw them away.
        value.remove(QChar(0));
        input = value.toUtf8();
    }
    const QByteArray statement = "select " + tarmelon::sqlLiteral(value) + ";";

    // The whole text is one statement: nothing is left after the first.
    {
        const tarmelon::Statement prepared(connection(), tarmelon::bytesOf(statement));
        if (prepared.prepareCode() != SQLITE_OK || prepared.isEmpty())
            fail("the statement does not compile", statement);
        if (!prepared.tail().empty())
            fail("the literal let a second statement in", statement);
        if (prepared.columnCount() != 1)
            fail("the select has more than one column", statement);
    }

    // And through the runner, as the program runs it: one row, the value itself.
    Rows rows;
    const tarmelon::Database::Result result = connection().exec(statement, &collect, &rows);
    if (!result.ok())
        fail("the statement failed", statement);
    if (rows.count != 1 || rows.columns != 1 || rows.isNull)
        fail("not exactly one row of one value", statement);
    if (rows.value != input)
        fail("the value came back changed", statement);
    return 0;
}
