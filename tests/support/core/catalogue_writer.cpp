// SPDX-License-Identifier: GPL-3.0-or-later
// A second process on a catalogue file, for the fault tests: it holds the file
// locked, or inserts records until it is killed. It talks over its standard
// streams, one line at a time, and writes through the program's own connection.
//
//   catalogue_writer hold-lock FILE   begins an exclusive transaction, inserts a
//                                     record, says "locked", waits for a line on
//                                     its input, commits and says "released"
//   catalogue_writer insert FILE      inserts records for ever, saying the id of
//                                     each as soon as its insert has returned
#include "core/Database.h"
#include "core/StatementTexts.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

int failWith(const tarmelon::Database::Result &result)
{
    std::fprintf(stderr, "catalogue_writer: %s\n", result.errorText.toUtf8().constData());
    return 1;
}

QByteArray insertStatement(long long number)
{
    return tarmelon::statements::insertRecord({u"Запись %1"_s.arg(number), u"Общество"_s, u"Петров"_s, u"Москва"_s,
                                               u"ул. Мира, "_s + QString::number(number), u"армяне"_s});
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: catalogue_writer hold-lock|insert FILE\n");
        return 2;
    }
    const std::string mode = argv[1];
    tarmelon::Database db;
    if (const auto opened = db.open(QString::fromLocal8Bit(argv[2])); !opened.ok())
        return failWith(opened);

    if (mode == "hold-lock") {
        if (const auto begun = db.exec("begin exclusive; " + insertStatement(0), nullptr, nullptr); !begun.ok())
            return failWith(begun);
        std::cout << "locked" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        if (const auto committed = db.exec("commit;", nullptr, nullptr); !committed.ok())
            return failWith(committed);
        std::cout << "released" << std::endl;
        return 0;
    }
    if (mode == "insert") {
        for (long long number = 1;; ++number) {
            if (const auto inserted = db.exec(insertStatement(number), nullptr, nullptr); !inserted.ok())
                return failWith(inserted);
            std::cout << sqlite3_last_insert_rowid(db.handle()) << std::endl;
        }
    }
    std::fprintf(stderr, "catalogue_writer: unknown mode %s\n", argv[1]);
    return 2;
}
