#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# ./run's first step on a catalogue folder: a newcomer starts with the
# delivered catalogue and nationality list, and the record editor finds the
# list in the program's folder. A file already there may hold the person's own
# work and is never replaced.
#   tools/seed-catalogue.sh DELIVERED_FOLDER CATALOGUE_FOLDER PROGRAM_FOLDER
set -eu
delivered_folder=$1 catalogue=$2 program_folder=$3

# Copies the delivered file $1 to $2 where no $2 is there yet. The copy is
# made under a name of its own and linked into place: $2 is then whole or
# absent, whatever cuts the start short, and ln, which never replaces a name,
# keeps a $2 made meanwhile, by the person or by a second start. The copy's
# name holds the number of the start's process, so that a copy left behind by
# a start that has ended is known and removed. The installed launcher
# (packaging/tarmelon.in) seeds the same way.
seed() (
    delivered_file=$1 target=$2
    copies="$(dirname "$target")/.$(basename "$target")"
    for copy in "$copies".*.seeding; do
        start=${copy%.seeding}
        if [ -e "$copy" ] && ! kill -0 "${start##*.}" 2>/dev/null; then rm -f "$copy"; fi
    done
    if [ -e "$target" ] || [ ! -e "$delivered_file" ]; then exit 0; fi
    copy="$copies.$$.seeding"
    rm -f "$copy"
    if cp "$delivered_file" "$copy" && { ln "$copy" "$target" 2>/dev/null || [ -e "$target" ]; }; then
        rm -f "$copy"
    else
        rm -f "$copy"
        echo "tarmelon: cannot copy $delivered_file to $target" >&2
        exit 1
    fi
)

mkdir -p "$catalogue"
seed "$delivered_folder/database.db" "$catalogue/database.db"
seed "$delivered_folder/diaspor.txt" "$catalogue/diaspor.txt"
seed "$delivered_folder/diaspor.txt" "$program_folder/diaspor.txt"
