# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the checks that work in a Debian 12 root of their own
# (check-clean-install.sh, check-fresh-root.sh): makes the root, mounts in it
# what a running system has, runs commands in it, and takes it all down again
# however the check ends, an interruption included.
#   debian_root_make         a fresh minbase root in a temporary folder, removed at the end
#   debian_root_use FOLDER   a root that exists already, kept at the end
#   debian_root_mount_system proc, sys and dev/shm, unmounted at the end
#   in_root COMMAND...       COMMAND as root in the root
#   in_root_as USER SCRIPT   SCRIPT (for sh -c) as USER, whose home is /home/USER
# Sets root (the root's folder) and made_root (the temporary folder around a
# fresh root, where the checks keep their logs; empty for a root given).

fail() { echo "FAIL: $*" >&2; exit 1; }

root=""
made_root=""
debian_root_mounts=()

debian_root_clean_up() {
    local index
    for ((index = ${#debian_root_mounts[@]} - 1; index >= 0; index--)); do
        umount "${debian_root_mounts[index]}" || umount --lazy "${debian_root_mounts[index]}" || true
    done
    [ -n "$made_root" ] || return 0
    # Never remove through a file system still mounted inside the root.
    if grep -q " $made_root/" /proc/mounts; then
        echo "left $made_root in place: something is still mounted in it" >&2
    else
        rm -rf --one-file-system "$made_root"
    fi
}
trap debian_root_clean_up EXIT
trap 'exit 130' INT TERM # through the clean-up too

debian_root_make() {
    made_root=$(mktemp -d)
    root="$made_root/bookworm"
    debootstrap --variant=minbase bookworm "$root" >"$made_root/debootstrap.log" 2>&1 \
        || { tail -20 "$made_root/debootstrap.log" >&2; fail "debootstrap"; }
}

debian_root_use() {
    root=$(realpath "$1")
}

debian_root_mount_system() {
    debian_root_mount proc -t proc proc
    debian_root_mount sys -t sysfs sys
    debian_root_mount dev/shm -t tmpfs tmpfs
}

debian_root_mount() {
    local target="$root/$1"
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    debian_root_mounts+=("$target")
}

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

in_root_as() {
    chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME="/home/$1" su "$1" -s /bin/sh -c "$2"
}
