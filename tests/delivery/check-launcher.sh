#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed launcher: it opens the user's catalogue folder under the XDG
# data folder, seeds it on the first start and never replaces the user's files.
#   check-launcher.sh BUILD_FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
program_folder="$work/prefix/lib/tarmelon"
[ -x "$program_folder/tarmelon" ] || fail "no program in the program folder"
cmp -s "$program_folder/diaspor.txt" "$build/data/diaspor.txt" || fail "no delivered list beside the program"
delivered_catalogue="$work/prefix/share/tarmelon/database.db"
cmp -s "$delivered_catalogue" "$build/data/database.db" || fail "no delivered catalogue"

# In place of the program, one that tells where it was started and with what.
cat > "$program_folder/tarmelon" <<'STUB'
#!/bin/sh
echo "$PWD" "$@" > "$STARTED"
STUB
export STARTED="$work/started"

launch() { rm -f "$STARTED"; "$@"; [ -e "$STARTED" ] || fail "the program was not started"; }

# First start: the folder is made and seeded, and the program starts inside it.
export HOME="$work/home"
export XDG_DATA_HOME="$work/data"
launch "$work/prefix/bin/tarmelon"
folder="$XDG_DATA_HOME/tarmelon"
[ "$(cat "$STARTED")" = "$folder" ] || fail "started in $(cat "$STARTED"), not in $folder"
cmp -s "$folder/database.db" "$delivered_catalogue" || fail "the catalogue was not seeded"
cmp -s "$folder/diaspor.txt" "$program_folder/diaspor.txt" || fail "the list was not seeded"

# Later starts: the user's own files stay as they are.
echo "the user's catalogue" > "$folder/database.db"
echo "the user's list" > "$folder/diaspor.txt"
launch "$work/prefix/bin/tarmelon"
[ "$(cat "$folder/database.db")" = "the user's catalogue" ] || fail "the user's catalogue was replaced"
[ "$(cat "$folder/diaspor.txt")" = "the user's list" ] || fail "the user's list was replaced"

# A missing list alone is seeded again; the catalogue beside it is kept.
rm "$folder/diaspor.txt"
launch "$work/prefix/bin/tarmelon"
cmp -s "$folder/diaspor.txt" "$program_folder/diaspor.txt" || fail "a missing list was not seeded"
[ "$(cat "$folder/database.db")" = "the user's catalogue" ] || fail "the user's catalogue was replaced"

# Without a usable XDG_DATA_HOME (unset, empty, or relative, which the XDG rules
# say to ignore) the folder is ~/.local/share/tarmelon.
for value in unset "" "relative/data"; do
    rm -rf "$HOME"
    if [ "$value" = unset ]; then
        launch env -u XDG_DATA_HOME "$work/prefix/bin/tarmelon"
    else
        launch env XDG_DATA_HOME="$value" "$work/prefix/bin/tarmelon"
    fi
    [ "$(cat "$STARTED")" = "$HOME/.local/share/tarmelon" ] || fail "XDG_DATA_HOME $value: started in $(cat "$STARTED")"
    [ -e "$HOME/.local/share/tarmelon/database.db" ] || fail "XDG_DATA_HOME $value: not seeded"
done

# Started through a link elsewhere (as from /usr/local/bin), and a folder
# name with spaces; options and their values reach the program unchanged, and
# a catalogue file named from the caller's folder reaches it made absolute,
# since the program starts in another folder.
mkdir -p "$work/other bin"
ln -s "$work/prefix/bin/tarmelon" "$work/other bin/tarmelon"
cd "$work"
launch env XDG_DATA_HOME="$work/with space" "$work/other bin/tarmelon" --edit -platform offscreen "received/Каталог коллеги.db"
[ "$(cat "$STARTED")" = "$work/with space/tarmelon --edit -platform offscreen $work/received/Каталог коллеги.db" ] ||
    fail "through a link: $(cat "$STARTED")"
launch env XDG_DATA_HOME="$work/with space" "$work/other bin/tarmelon" "/somewhere/orgs.db"
[ "$(cat "$STARTED")" = "$work/with space/tarmelon /somewhere/orgs.db" ] || fail "an absolute file: $(cat "$STARTED")"
cd - >/dev/null

# A first start cut short, or a file made while the launcher copies it; a
# file system without hard links, and a catalogue's name that links to nothing.
source "$(dirname "$0")/seeding-faults.sh"
check_seeding_cut_short "$work" "$work/cut-short/tarmelon" "$delivered_catalogue" "$program_folder/diaspor.txt" \
    env XDG_DATA_HOME="$work/cut-short" "$work/prefix/bin/tarmelon"
check_seeding_links "$work" "$work/links/tarmelon" "$delivered_catalogue" "$program_folder/diaspor.txt" \
    env XDG_DATA_HOME="$work/links" "$work/prefix/bin/tarmelon"

# Delivered files gone missing: the program starts all the same, and seeds nothing.
rm "$delivered_catalogue" "$program_folder/diaspor.txt"
launch env XDG_DATA_HOME="$work/bare" "$work/prefix/bin/tarmelon"
[ -z "$(ls -A "$work/bare/tarmelon")" ] || fail "seeded from nothing: $(ls -A "$work/bare/tarmelon")"

echo "launcher: all checks passed"
