#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package into a clean Debian 12 root, as a person would
# with `apt install ./file.deb`, and starts the program there as an ordinary
# user: offscreen first (nothing but the package and what it depends on is
# installed), then on Xvfb, closing the main window as a person does.
#   tools/check-clean-install.sh PACKAGE.deb [ROOT]
# Without ROOT, a fresh root is made with debootstrap from its default mirror
# (so it needs the network) and removed afterwards. Run as root.
set -euo pipefail
package=$(realpath "$1")
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/ensure-packages.sh"
source "$top/tools/debian-root.sh"

if [ $# -ge 2 ]; then
    debian_root_use "$2"
else
    ensure_packages debootstrap
    debian_root_make
fi
debian_root_mount_system

cp "$package" "$root/tmp/tarmelon.deb"
in_root sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/tarmelon.deb' \
    >"$root/tmp/install.log" 2>&1 || { tail -20 "$root/tmp/install.log" >&2; fail "apt install"; }
echo "installed: $(in_root dpkg-query -W -f='${Package} ${Version}' tarmelon)"
in_root useradd --create-home person 2>/dev/null || true

# Lines Qt prints on any such machine that say nothing of the package.
harmless='XDG_RUNTIME_DIR not set|This plugin does not support (propagateSizeHints|raise)'
check_quiet() {
    local log=$1
    if grep -Ev "$harmless" "$log" | grep -q .; then
        grep -Ev "$harmless" "$log" >&2
        fail "the program printed warnings ($log)"
    fi
}

# Offscreen: the launcher seeds the catalogue folder and the program starts
# and keeps running, printing nothing of a missing plugin or font.
status=0
in_root_as person 'QT_QPA_PLATFORM=offscreen timeout 10 tarmelon 2>/tmp/offscreen.log' || status=$?
[ "$status" -eq 124 ] || fail "the program ended by itself, status $status"
check_quiet "$root/tmp/offscreen.log"
for file in database.db diaspor.txt; do
    [ -s "$root/home/person/.local/share/tarmelon/$file" ] || fail "the launcher did not seed $file"
done
# The program itself, in a folder without a catalogue, creates an empty one.
in_root_as person 'mkdir -p /tmp/empty && cd /tmp/empty && cp /usr/lib/tarmelon/diaspor.txt . &&
           QT_QPA_PLATFORM=offscreen timeout 5 /usr/lib/tarmelon/tarmelon 2>/tmp/empty.log; true'
[ -s "$root/tmp/empty/database.db" ] || fail "the program did not create database.db"
check_quiet "$root/tmp/empty.log"
# Qt quietly takes another font for a missing one, so ask fontconfig.
for family in "Liberation Sans" Comfortaa; do
    found=$(in_root fc-match -f '%{family[0]}' "$family")
    [ "$found" = "$family" ] || fail "font $family is missing (fontconfig offers $found)"
done
echo "offscreen: started, seeded, created database.db, no warnings, fonts there"

# On an X server: the main window appears, and closing it, as a window
# manager's close button does, ends the program with status 0.
in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb xauth python3' \
    >>"$root/tmp/install.log" 2>&1 || fail "installing Xvfb"
cp "$top/tools/close_window.py" "$root/tmp/close_window.py"
status=0
in_root_as person 'xvfb-run -a sh -c "tarmelon 2>/tmp/x11.log & program=\$!; python3 /tmp/close_window.py Тармелон && wait \$program"' || status=$?
[ "$status" -eq 0 ] || fail "closing the main window: status $status"
check_quiet "$root/tmp/x11.log"
echo "X server: the main window appeared and closing it ended the program with status 0"
echo "clean install: all checks passed"
