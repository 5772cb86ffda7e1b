// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchBench.h"

#include "BenchApplication.h"
#include "BenchCatalogue.h"
#include "Measure.h"
#include "core/Database.h"
#include "core/UnicodeLike.h"
#include "ui/windows/Unit1.h"

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Lower case and from inside words, so that the engine's LIKE, which folds
// only ASCII, finds the same rows as ours: the names of about one record in
// twelve hold "армяне".
const QByteArray searchStatement = "select * from org where name like '%рмян%';";

// One run into an emptied list, as the search window runs it.
double searchSeconds(TForm1 &form)
{
    form.ClearResults();
    const double start = now();
    form.ExecSql(searchStatement, 0);
    return now() - start;
}

void searchLine(const std::string &catalogueFile, int records)
{
    inChildProcess([&] {
        const BenchApplication application;
        // Two connections to the same file, one as the engine has it and one
        // with ours, taking turns so that both meet the same state of the machine.
        TForm1 builtin;
        TForm1 ours;
        builtin.Db.open(QString::fromStdString(catalogueFile));
        ours.Db.open(QString::fromStdString(catalogueFile));
        tarmelon::registerUnicodeLike(ours.Db);
        builtin.Db.exec("select count(*) from org where name like 'x';", nullptr, nullptr); // the file into the cache
        double builtinBest = 1e9;
        double oursBest = 1e9;
        for (int run = 0; run < 5; ++run) {
            builtinBest = std::min(builtinBest, searchSeconds(builtin));
            oursBest = std::min(oursBest, searchSeconds(ours));
        }
        std::printf("search N=%d builtin_s=%.4f ours_s=%.4f ratio=%.2f rows_builtin=%zu rows_ours=%zu\n", records,
                    builtinBest, oursBest, oursBest / builtinBest, builtin.Ids.size(), ours.Ids.size());
        std::fflush(stdout);
        return 0.0;
    });
}

// Values of nothing but "a" against "%a%a%a%a%a%a%a%a%b", which never matches.
double scalingSeconds(int length)
{
    constexpr int Values = 10;
    tarmelon::Database db;
    db.open(u":memory:"_s);
    tarmelon::registerUnicodeLike(db);
    db.exec("create table t(v text); with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                + QByteArray::number(Values) + ") insert into t select replace(hex(zeroblob("
                + QByteArray::number(length) + ")), '00', 'a') from n;",
            nullptr, nullptr);
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const double start = now();
        for (int repeat = 0; repeat < 10; ++repeat)
            db.exec("select count(*) from t where v like '%a%a%a%a%a%a%a%a%b';", nullptr, nullptr);
        best = std::min(best, now() - start);
    }
    return best;
}

} // namespace

void runSearchBench(const std::string &dataFolder, const std::vector<int> &sizes)
{
    for (const int records : sizes)
        searchLine(ensureCatalogue(dataFolder, {records}) + "/database.db", records);

    // Long enough that neither length fits the first-level cache, whose speed
    // would otherwise show in the ratio instead of the matching's.
    constexpr int length = 50000;
    const double s = scalingSeconds(length);
    const double s8 = scalingSeconds(8 * length);
    std::printf("like_scaling L=%d s=%.4f s8=%.4f ratio=%.2f\n", length, s, s8, s8 / s);
    std::fflush(stdout);
}
