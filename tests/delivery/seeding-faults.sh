# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the checks of what seeds a catalogue folder (the installed
# launcher, and tools/seed-catalogue.sh for ./run): a first start cut short in
# the middle of a copy, a file made by someone else while the copy is made, a
# file system without hard links, and a catalogue's name that is a link to
# nothing.
#   check_seeding_cut_short WORK FOLDER DELIVERED_CATALOGUE DELIVERED_LIST START...
#   check_seeding_links WORK FOLDER DELIVERED_CATALOGUE DELIVERED_LIST START...
# START... seeds FOLDER with database.db and diaspor.txt; WORK is a scratch
# folder. The caller's fail() reports a fault.

# The catalogue a start seeded is whole: SQLite reads it all, and it holds
# every organisation of the delivered one.
whole_catalogue() {
    [ "$(sqlite3 "$1" 'pragma integrity_check' 2>&1)" = ok ] &&
        [ "$(sqlite3 "$1" 'select count(*) from org')" = "$(sqlite3 "$2" 'select count(*) from org')" ]
}

# The folder holds the two seeded files and nothing else: no copy is left behind.
only_seeded_files() { [ "$(ls -A "$1" | tr '\n' ' ')" = "database.db diaspor.txt " ]; }

check_seeding_cut_short() {
    local work=$1 folder=$2 delivered_catalogue=$3 delivered_list=$4
    shift 4
    local stub_folder="$work/cp-in-between"
    mkdir -p "$stub_folder"
    # cp in the seeder's place: for the file named by CUT_FILE it is killed
    # with the start half-way through its copy, or someone makes the target
    # while it copies; any other file it copies as cp does.
    cat > "$stub_folder/cp" <<STUB
#!/bin/sh
case "\$1" in
    */"\$CUT_FILE") ;;
    *) exec "$(command -v cp)" "\$@" ;;
esac
case "\$CUT_HOW" in
    killed)
        head -c \$((\$(wc -c < "\$1") / 2)) "\$1" > "\$2"
        kill -KILL "\$PPID"
        exit 1 ;;
    meanwhile)
        echo "made meanwhile" > "\$(dirname "\$2")/\$CUT_FILE"
        exec "$(command -v cp)" "\$@" ;;
esac
STUB
    chmod +x "$stub_folder/cp"

    local file how delivered
    for file in database.db diaspor.txt; do
        delivered=$delivered_catalogue
        [ "$file" = diaspor.txt ] && delivered=$delivered_list
        for how in file-size-limit killed; do
            # A folder where only this file is still to be seeded.
            rm -rf "$folder"
            "$@" >/dev/null || fail "$file, $how: the first start failed"
            rm "$folder/$file"
            if [ "$how" = file-size-limit ]; then
                # As on a full disk: the copy stops part-way (bash counts the
                # limit in KiB, so a file under 2 KiB gets no byte at all).
                (ulimit -c 0 -f $(($(wc -c < "$delivered") / 2048)); "$@") >/dev/null 2>&1 &&
                    fail "$file, $how: a start that could not copy went on"
            else
                env CUT_FILE="$file" CUT_HOW=killed PATH="$stub_folder:$PATH" "$@" >/dev/null 2>&1 &&
                    fail "$file, $how: a killed start went on"
            fi
            [ ! -e "$folder/$file" ] || fail "$file, $how: a start cut short left a $file behind"

            "$@" >/dev/null || fail "$file, $how: the next start failed"
            whole_catalogue "$folder/database.db" "$delivered_catalogue" ||
                fail "$file, $how: the catalogue is not whole"
            cmp -s "$folder/diaspor.txt" "$delivered_list" || fail "$file, $how: the list is not whole"
            only_seeded_files "$folder" ||
                fail "$file, $how: left in the folder: $(ls -A "$folder")"
        done

        # Made while the start copies, by the person or by a second start at
        # the same moment: the file made first stays.
        rm -rf "$folder"
        env CUT_FILE="$file" CUT_HOW=meanwhile PATH="$stub_folder:$PATH" "$@" >/dev/null ||
            fail "$file, made meanwhile: the start failed"
        [ "$(cat "$folder/$file")" = "made meanwhile" ] || fail "$file, made meanwhile: it was replaced"
        only_seeded_files "$folder" ||
            fail "$file, made meanwhile: left in the folder: $(ls -A "$folder")"
    done
}

check_seeding_links() {
    local work=$1 folder=$2 delivered_catalogue=$3 delivered_list=$4
    shift 4
    local stub_folder="$work/no-hard-links"
    mkdir -p "$stub_folder"
    # ln in the seeder's place as on FAT, exFAT and some network shares: every
    # hard link refused.
    cat > "$stub_folder/ln" <<'STUB'
#!/bin/sh
echo "ln: failed to create hard link '$2' => '$1': Operation not permitted" >&2
exit 1
STUB
    # mv as it is, but that with RENAME_HOW=meanwhile someone makes database.db
    # just before it, and with RENAME_HOW=refused the file system refuses it.
    cat > "$stub_folder/mv" <<STUB
#!/bin/sh
for target; do :; done
case "\$RENAME_HOW" in
    meanwhile) case "\$target" in */database.db) echo "made meanwhile" > "\$target" ;; esac ;;
    refused) echo "mv: cannot move '\$2' to '\$target': Input/output error" >&2; exit 1 ;;
esac
exec "$(command -v mv)" "\$@"
STUB
    chmod +x "$stub_folder/ln" "$stub_folder/mv"

    local how errors started
    for how in renamed meanwhile refused; do
        rm -rf "$folder"
        errors=$(env RENAME_HOW=$how PATH="$stub_folder:$PATH" "$@" 2>&1 >/dev/null) && started=yes || started=no
        case $how in
        renamed)
            [ $started = yes ] || fail "no hard links: the start failed: $errors"
            whole_catalogue "$folder/database.db" "$delivered_catalogue" ||
                fail "no hard links: the catalogue is not whole"
            cmp -s "$folder/diaspor.txt" "$delivered_list" || fail "no hard links: the list is not whole" ;;
        meanwhile)
            [ $started = yes ] || fail "no hard links, made meanwhile: the start failed: $errors"
            [ "$(cat "$folder/database.db")" = "made meanwhile" ] ||
                fail "no hard links, made meanwhile: it was replaced" ;;
        refused)
            [ $started = no ] || fail "neither a link nor a rename: the start went on"
            [[ $errors == *"Input/output error"* ]] || fail "neither a link nor a rename: the reason untold: $errors"
            [ -z "$(ls -A "$folder")" ] || fail "neither a link nor a rename: left in the folder: $(ls -A "$folder")" ;;
        esac
        [ $how = refused ] || only_seeded_files "$folder" ||
            fail "no hard links, $how: left in the folder: $(ls -A "$folder")"
    done

    # A catalogue kept elsewhere through a link, its drive not mounted: the
    # mount point is there, empty.
    rm -rf "$folder"
    mkdir -p "$folder" "$work/unmounted"
    ln -s "$work/unmounted/catalogue.db" "$folder/database.db"
    if errors=$("$@" 2>&1 >/dev/null); then fail "a link to nothing: the start went on"; fi
    [[ $errors == *"$folder/database.db is a link to $work/unmounted/catalogue.db, which does not exist"* ]] ||
        fail "a link to nothing: the reason untold: $errors"
    [ "$(readlink "$folder/database.db")" = "$work/unmounted/catalogue.db" ] || fail "a link to nothing: it was changed"
    [ -z "$(ls -A "$work/unmounted")" ] || fail "a link to nothing: written through: $(ls -A "$work/unmounted")"
    [ "$(ls -A "$folder")" = database.db ] || fail "a link to nothing: left in the folder: $(ls -A "$folder")"
}
