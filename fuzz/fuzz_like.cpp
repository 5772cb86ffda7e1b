// SPDX-License-Identifier: GPL-3.0-or-later
// Our LIKE against the engine's own on every pair of texts where folding changes
// nothing the engine would not fold as well: ASCII letters (which the engine
// folds too), lower-case Cyrillic, digits, emoji, "%", "_" and spaces, and one
// at most of е, ё and Ё (which ours takes for one letter, the engine for three).
// There the two must agree on every value and pattern, through SQL (a connection
// with our function against one without it) and through the matcher alone.
#include "core/Database.h"
#include "core/Statement.h"
#include "core/UnicodeLike.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Weighted towards the letters that repeat, so that matches happen often.
constexpr std::array<const char *, 18> alphabet = {
    "a",
    "a",
    "b",
    "B",
    "z",
    "\xD1\x91" /* ё */,
    "\xD1\x8F" /* я */,
    "\xD0\xB0" /* а */,
    "7",
    "\xF0\x9F\x8D\x88" /* 🍈 */,
    "\xF0\x9F\x98\x80" /* 😀 */,
    " ",
    "%",
    "%",
    "_",
    "_",
    "\xD0\xB5" /* е */,
    "\xD0\x81" /* Ё */,
};

// How many of е, ё and Ё a text holds: ours takes them for one letter, the
// engine for three, so the two part by design wherever two of them meet.
int lettersE(const QByteArray &text)
{
    int count = 0;
    for (const char *letter : {"\xD0\xB5" /* е */, "\xD1\x91" /* ё */, "\xD0\x81" /* Ё */})
        count += text.contains(letter) ? 1 : 0;
    return count;
}

struct Connection
{
    tarmelon::Database db;
    std::optional<tarmelon::Statement> like; // value LIKE pattern

    explicit Connection(bool ours)
    {
        if (!db.open(u":memory:"_s).ok())
            std::abort();
        if (ours && tarmelon::registerUnicodeLike(db) != SQLITE_OK)
            std::abort();
        like.emplace(db, "select ?1 like ?2;");
        if (like->prepareCode() != SQLITE_OK)
            std::abort();
    }

    int matches(const QByteArray &value, const QByteArray &pattern)
    {
        like->reset();
        if (like->bindText(1, tarmelon::bytesOf(value)) != SQLITE_OK
            || like->bindText(2, tarmelon::bytesOf(pattern)) != SQLITE_OK)
            std::abort();
        if (like->step() != SQLITE_ROW)
            std::abort();
        return static_cast<int>(like->columnInt64(0));
    }
};

[[noreturn]] void fail(const char *what, const QByteArray &value, const QByteArray &pattern, int builtin)
{
    std::fprintf(stderr, "%s\nvalue:   '%s'\npattern: '%s'\nbuilt-in LIKE: %d\n", what, value.constData(),
                 pattern.constData(), builtin);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first byte says where the value ends and the pattern begins.
    if (size < 1)
        return 0;
    const std::size_t valueLength = size > 1 ? data[0] % size : 0;
    QByteArray value, pattern;
    for (std::size_t i = 1; i < size; ++i)
        (i <= valueLength ? value : pattern).append(alphabet[data[i] % alphabet.size()]);

    if (lettersE(value + pattern) > 1)
        return 0;

    static Connection builtin(false);
    static Connection ours(true);
    const int expected = builtin.matches(value, pattern);
    if (ours.matches(value, pattern) != expected)
        fail("our LIKE in SQL disagrees with the built-in one", value, pattern, expected);
    if (int(tarmelon::unicodeLikeMatches(pattern.constData(), value.constData())) != expected)
        fail("our matcher disagrees with the built-in LIKE", value, pattern, expected);
    return 0;
}
