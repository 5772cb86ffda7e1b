// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct sqlite3;

namespace tarmelon {

class Database;

// The engine's own LIKE folds only the ASCII letters, so "москва" does not find
// "Москва". This LIKE matches as the engine's does ("%" any run of characters,
// "_" exactly one, no escape character, NULL never matches, the engine's limit
// on the pattern's length) but folds the case of every alphabet, one whole
// character against one whole character, and ё counts as е, as Russian is
// mostly written without its dots. It takes the place of the engine's
// two-argument like(), so the statement "... where name like '%москва%'" uses it
// unchanged; "like ... escape ..." stays the engine's.
//
// Returns the engine's result code; a connection that never opened is left alone.
int registerUnicodeLike(sqlite3 *db);
int registerUnicodeLike(const Database &database);

// The matching alone, on NUL-terminated UTF-8 texts: whether the value matches
// the pattern. Malformed UTF-8 is read as the engine reads it, each broken
// sequence one character that only the same broken sequence (or "_") matches.
bool unicodeLikeMatches(const char *pattern, const char *value);

} // namespace tarmelon
