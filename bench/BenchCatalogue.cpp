// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCatalogue.h"

#include "core/Statement.h"
#include "core/StatementTexts.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

const std::array<const char *, 12> nationalities = {
    "армяне",   "азербайджанцы", "грузины", "татары", "башкиры", "чеченцы",
    "украинцы", "белорусы",      "казахи",  "узбеки", "таджики", "евреи",
};
const std::array<const char *, 8> kinds = {
    "Общественная организация",
    "Культурный центр",
    "Национально-культурная автономия",
    "Землячество",
    "Фонд поддержки",
    "Союз",
    "Община",
    "Ассоциация",
};
const std::array<const char *, 10> surnames = {
    "Петросян", "Алиев", "Гогоберидзе", "Хабибуллин", "Юсупов", "Шевченко", "Ковалёв", "Нурланов", "Каримов", "Рахимов",
};
const std::array<const char *, 6> streets = {"Садовая", "Ленина", "Мира", "Победы", "Гагарина", "Школьная"};

// OK and DONE count as success. Any other code prints the connection's last message and ends the
// process with status 1, so the .part file is never renamed into place.
void check(int code, sqlite3 *db)
{
    if (code != SQLITE_OK && code != SQLITE_DONE) {
        std::fprintf(stderr, "catalogue: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void insertRecords(sqlite3 *db, const CatalogueShape &shape)
{
    // One prepared insert serves every record: bound, stepped, then reset so it can run again. The
    // six values bind to parameters 1 to 6 in the record's order.
    tarmelon::Statement insert(db, "insert into org(name,type,director,city,address,etn) values(?,?,?,?,?,?)");
    check(insert.prepareCode(), db);
    forEachRecord(shape, [&](const BenchRecord &values) {
        for (int k = 0; k < 6; ++k)
            check(insert.bindText(k + 1, values[static_cast<std::size_t>(k)]), db);
        check(insert.step(), db);
        insert.reset();
    });
}

} // namespace

void forEachRecord(const CatalogueShape &shape, const std::function<void(const BenchRecord &)> &use)
{
    // The fixed seed gives the same draws on every run of the same binary. The catalogue on disk,
    // the CSV files and the rows held in memory therefore agree record for record.
    std::mt19937 random(20261212);
    for (int i = 0; i < shape.records; ++i) {
        // The cities and typesPerCity fields must be above zero, since each is used as a remainder
        // divisor. For example, with 300 cities a draw of 1234 gives city 1234 % 300 = 34.
        const int city = static_cast<int>(random() % static_cast<unsigned>(shape.cities));
        const int type = static_cast<int>(random() % static_cast<unsigned>(shape.typesPerCity));
        const char *nationality = nationalities[random() % nationalities.size()];
        // The kind follows from the type number, so all records of one type share a kind. Type 11
        // takes kinds[11 % 8], the fourth entry, labelled with "(вид 11)".
        const std::string kind = kinds[static_cast<std::size_t>(type) % kinds.size()];
        const BenchRecord values = {
            "Региональная организация «" + std::string(nationality) + " — дружба» №" + std::to_string(i),
            kind + " (вид " + std::to_string(type) + ")",
            std::string(surnames[random() % surnames.size()]) + " Арсен Владимирович",
            "Город-" + std::to_string(city),
            "ул. " + std::string(streets[random() % streets.size()]) + ", д. " + std::to_string(1 + random() % 200)
                + ", оф. " + std::to_string(1 + random() % 90),
            nationality,
        };
        use(values);
    }
}

std::string ensureCatalogue(const std::string &folder, const CatalogueShape &shape)
{
    // All three shape fields go into the folder name, so each shape keeps its own file. For
    // example, 1000 records with the defaults gives folder + "/n1000-c300-t40".
    const std::string home = folder + "/n" + std::to_string(shape.records) + "-c" + std::to_string(shape.cities) + "-t"
                             + std::to_string(shape.typesPerCity);
    const std::string file = home + "/database.db";
    // The finished file is only made by the rename below, so its presence means a complete
    // catalogue. It is reused without looking at its contents.
    if (std::filesystem::exists(file))
        return home;
    std::filesystem::create_directories(home);
    // Writing goes to a .part file first. A leftover one from an interrupted run is removed so the
    // new catalogue starts empty.
    const std::string partial = file + ".part";
    std::filesystem::remove(partial);

    sqlite3 *db = nullptr;
    check(sqlite3_open(partial.c_str(), &db), db);
    // The program's own table, so that the tree takes its one pass as it does
    // on a catalogue the program made.
    check(sqlite3_exec(db, (tarmelon::statements::createOrgTable() + ";begin;").constData(), nullptr, nullptr, nullptr),
          db);
    // Every insert runs inside the single transaction begun above, which is committed once after
    // the last record.
    insertRecords(db, shape);
    check(sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    // The rename comes only after commit and close, so an interrupted run leaves nothing but the
    // .part file.
    std::filesystem::rename(partial, file);
    return home;
}
