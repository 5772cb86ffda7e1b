# SPDX-License-Identifier: GPL-3.0-or-later
# The one seeding step of the installed launcher (put into it when the build
# configures it) and of ./run (tools/seed-catalogue.sh sources it).

# Copies the delivered file $1 to $2 where no $2 is there yet. The copy is
# made under a name of its own and linked into place: $2 is then whole or
# absent, whatever cuts the start short, and ln, which never replaces a name,
# keeps a $2 made meanwhile, by the person or by a second start. The copy's
# name holds the number of the start's process, so that a copy left behind by
# a start that has ended is known and removed. A delivered file that has gone
# missing is no reason not to start: the program then makes an empty
# catalogue, or reports the missing list, itself.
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
