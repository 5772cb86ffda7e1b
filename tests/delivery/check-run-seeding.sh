#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What ./run does before it starts the program (tools/seed-catalogue.sh): it
# seeds a new catalogue folder, and the program's folder with the list, from
# the delivered files, and never replaces the user's files.
#   check-run-seeding.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail
seeder=$1/tools/seed-catalogue.sh
delivered=$2/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

catalogue="$work/catalogue with space"
program_folder="$work/program"
mkdir "$program_folder"

# A new folder gets both files, made first; the program's folder gets the list.
"$seeder" "$delivered" "$catalogue" "$program_folder"
cmp -s "$catalogue/database.db" "$delivered/database.db" || fail "the catalogue was not seeded"
cmp -s "$catalogue/diaspor.txt" "$delivered/diaspor.txt" || fail "the list was not seeded"
cmp -s "$program_folder/diaspor.txt" "$delivered/diaspor.txt" || fail "the program's list was not seeded"

# The user's own files stay as they are; a missing one alone is seeded again.
echo "the user's catalogue" > "$catalogue/database.db"
echo "the program's list" > "$program_folder/diaspor.txt"
rm "$catalogue/diaspor.txt"
"$seeder" "$delivered" "$catalogue" "$program_folder"
[ "$(cat "$catalogue/database.db")" = "the user's catalogue" ] || fail "the user's catalogue was replaced"
[ "$(cat "$program_folder/diaspor.txt")" = "the program's list" ] || fail "the program's list was replaced"
cmp -s "$catalogue/diaspor.txt" "$delivered/diaspor.txt" || fail "a missing list was not seeded"

# A first start cut short, or a file made while the seeder copies it; a file
# system without hard links, and a catalogue's name that links to nothing.
source "$(dirname "$0")/seeding-faults.sh"
check_seeding_cut_short "$work" "$catalogue" "$delivered/database.db" "$delivered/diaspor.txt" \
    "$seeder" "$delivered" "$catalogue" "$program_folder"
check_seeding_links "$work" "$catalogue" "$delivered/database.db" "$delivered/diaspor.txt" \
    "$seeder" "$delivered" "$catalogue" "$program_folder"

echo "seeding for ./run: all checks passed"
