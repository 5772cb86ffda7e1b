// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/UnicodeLike.h"

#include "core/Database.h"

#include <QChar>

#include <sqlite3.h>

#include <array>
#include <vector>

namespace tarmelon {

namespace {

// Pattern items are folded characters, or one of these two, which lie beyond
// every character the reader below can return.
constexpr char32_t AnyRun = 0xFFFFFFFF;  // "%"
constexpr char32_t OneChar = 0xFFFFFFFE; // "_"
// A continuation byte with no lead byte before it stands for itself, apart from
// every real character (the engine would take byte 0xB5 for "µ").
constexpr char32_t StrayByte = 0x110000;

// Reads one character the way the engine's LIKE does: a lead byte takes every
// continuation byte after it; what decodes to no character is U+FFFD. The text
// is NUL-terminated, and a NUL is never a continuation byte.
inline char32_t readChar(const unsigned char *&text)
{
    char32_t c = *text++;
    if (c < 0x80)
        return c;
    if (c < 0xC0)
        return StrayByte + c;
    c &= c < 0xE0 ? 0x1F : c < 0xF0 ? 0x0F : c < 0xF8 ? 0x07 : c < 0xFC ? 0x03 : c < 0xFE ? 0x01 : 0x00;
    while ((*text & 0xC0) == 0x80)
        c = (c << 6) + (*text++ & 0x3F);
    if (c < 0x80 || c > 0x10FFFF || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE)
        c = 0xFFFD;
    return c;
}

// The two-byte characters (Latin with diacritics, Greek, Cyrillic, Armenian…)
// are folded through a table: every row of a search folds each of its
// characters, and a call into the Unicode tables for each would double the time.
constexpr char32_t TableStart = 0x80;
constexpr char32_t TableEnd = 0x800;

// Russian is mostly written without the dots of ё, so "Орел" must find "Орёл"
// and "ёлка" must find "Елка": after case folding, ё counts as е.
const std::array<char16_t, TableEnd - TableStart> twoByteFolding = [] {
    std::array<char16_t, TableEnd - TableStart> table{};
    for (char32_t c = TableStart; c < TableEnd; ++c)
        table[c - TableStart] = static_cast<char16_t>(QChar::toCaseFolded(c));
    table[U'ё' - TableStart] = u'е';
    table[U'Ё' - TableStart] = u'е';
    return table;
}();

inline char32_t fold(char32_t c)
{
    if (c < TableStart)
        return c - U'A' < 26 ? c + (U'a' - U'A') : c;
    if (c < TableEnd)
        return twoByteFolding[c - TableStart];
    if (c > 0x10FFFF) // a stray byte
        return c;
    return QChar::toCaseFolded(c);
}

using Pattern = std::vector<char32_t>;

void compile(const unsigned char *text, Pattern &pattern)
{
    pattern.clear();
    while (*text != 0) {
        const char32_t c = readChar(text);
        if (c == U'%') {
            // A run of "%" matches what one does.
            if (pattern.empty() || pattern.back() != AnyRun)
                pattern.push_back(AnyRun);
        } else if (c == U'_') {
            pattern.push_back(OneChar);
        } else {
            pattern.push_back(fold(c));
        }
    }
}

// Greedy matching that, on a mismatch, lets only the latest "%" take one more
// character. An earlier "%" never needs to take more: whatever it would let the
// rest match, the latest one can take as well. So the time is at most the
// pattern's length times the value's, never exponential as plain backtracking
// over every "%" would be.
bool matches(const Pattern &pattern, const unsigned char *value)
{
    const std::size_t size = pattern.size();
    std::size_t p = 0;
    std::size_t afterRun = 0;              // the pattern item after the latest "%"
    const unsigned char *runEnd = nullptr; // where the value goes on after it; null: no "%" yet
    while (*value != 0) {
        if (p < size && pattern[p] == AnyRun) {
            if (++p == size)
                return true; // a final "%" takes the rest
            afterRun = p;
            runEnd = value;
            continue;
        }
        const unsigned char *next = value;
        const char32_t c = fold(readChar(next));
        if (p < size && (pattern[p] == c || pattern[p] == OneChar)) {
            ++p;
            value = next;
            continue;
        }
        if (runEnd == nullptr)
            return false;
        if (p == afterRun) {
            // The mismatch is right after the "%": it takes this character, and
            // the character need not be read again.
            value = runEnd = next;
        } else {
            readChar(runEnd);
            value = runEnd;
            p = afterRun;
        }
    }
    while (p < size && pattern[p] == AnyRun)
        ++p;
    return p == size;
}

void likeFunction(sqlite3_context *context, int /*argumentCount*/, sqlite3_value **arguments)
{
    // X LIKE Y calls like(Y, X): the pattern comes first.
    const auto *patternText = sqlite3_value_text(arguments[0]);
    const auto *value = sqlite3_value_text(arguments[1]);
    // The engine's own limit and text, checked before NULL as the engine does.
    sqlite3 *db = sqlite3_context_db_handle(context);
    if (sqlite3_value_bytes(arguments[0]) > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    if (patternText == nullptr || value == nullptr)
        return; // NULL, which matches nothing

    // The engine keeps a constant argument's compiled form for the whole
    // statement, so the pattern is folded once, not once per row.
    if (const auto *kept = static_cast<const Pattern *>(sqlite3_get_auxdata(context, 0))) {
        sqlite3_result_int(context, matches(*kept, value) ? 1 : 0);
        return;
    }
    auto *pattern = new Pattern;
    compile(patternText, *pattern);
    sqlite3_result_int(context, matches(*pattern, value) ? 1 : 0);
    // The engine may free it at once, so it is not touched after this.
    sqlite3_set_auxdata(context, 0, pattern, [](void *kept) { delete static_cast<Pattern *>(kept); });
}

} // namespace

int registerUnicodeLike(sqlite3 *db)
{
    if (db == nullptr)
        return SQLITE_MISUSE;
    return sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                      &likeFunction, nullptr, nullptr, nullptr);
}

int registerUnicodeLike(const Database &database)
{
    return registerUnicodeLike(database.handle());
}

bool unicodeLikeMatches(const char *pattern, const char *value)
{
    Pattern compiled;
    compile(reinterpret_cast<const unsigned char *>(pattern), compiled);
    return matches(compiled, reinterpret_cast<const unsigned char *>(value));
}

} // namespace tarmelon
