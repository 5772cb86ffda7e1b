# SPDX-License-Identifier: GPL-3.0-or-later
# The one seeding step of the installed launcher (put into it when the build
# configures it) and of ./run (tools/seed-catalogue.sh sources it).

# Copies the delivered file $1 to $2 where no $2 is there yet. The copy is
# made under a name of its own and then given the name $2, by a link or a
# rename that never replaces a name: $2 is then whole or absent, whatever cuts
# the start short, and a $2 made meanwhile, by the person or by a second
# start, is kept. The copy's name holds the number of the start's process, so
# that a copy left behind by a start that has ended is known and removed. A
# delivered file that has gone missing is no reason not to start: the program
# then makes an empty catalogue, or reports the missing list, itself.
#
# A $2 that is a link to nothing is the person's own: most likely a catalogue
# kept on a drive that is not mounted now. Nothing is written through it, or
# in its place, and the start stops, saying so; the program would otherwise
# make an empty catalogue at the far end.
seed() (
    delivered_file=$1 target=$2
    copies="$(dirname "$target")/.$(basename "$target")"
    for copy in "$copies".*.seeding; do
        start=${copy%.seeding}
        if [ -e "$copy" ] && ! kill -0 "${start##*.}" 2>/dev/null; then rm -f "$copy"; fi
    done
    if [ -L "$target" ] && [ ! -e "$target" ]; then
        echo "tarmelon: $target is a link to $(readlink "$target"), which does not exist;" \
             "mount or restore it, or remove the link to start from the delivered $(basename "$target")" >&2
        exit 1
    fi
    if [ -e "$target" ] || [ ! -e "$delivered_file" ]; then exit 0; fi
    copy="$copies.$$.seeding"
    rm -f "$copy"
    if ! cp "$delivered_file" "$copy"; then
        rm -f "$copy"
        echo "tarmelon: cannot copy $delivered_file to $target" >&2
        exit 1
    fi
    # ln keeps a name made meanwhile; where the file system has no hard links
    # (FAT, exFAT, some network shares) a rename that never replaces a name
    # does the same. mv -n succeeds even where it moved nothing, so what tells
    # is the name being there.
    if ! ln "$copy" "$target" 2>/dev/null && [ ! -e "$target" ]; then
        if ! mv -n "$copy" "$target" || [ ! -e "$target" ]; then
            rm -f "$copy"
            echo "tarmelon: cannot put the copy of $delivered_file in place as $target" >&2
            exit 1
        fi
    fi
    rm -f "$copy"
)
