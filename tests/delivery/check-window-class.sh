#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The running program as a dock sees it: on an X server, the main window's
# WM_CLASS names the class that the desktop entry's StartupWMClass gives, so
# the window is tied to its menu entry; the window carries the program's icon,
# and its caption is still the program's own.
#   check-window-class.sh BUILD_FOLDER APP_ID
set -euo pipefail
build=$1
app_id=$2
work=$(mktemp -d)
children=()
cleanup() {
    local child
    for child in "${children[@]}"; do kill "$child" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ ! -s "$work/program.log" ] || { echo "the program printed:" >&2; cat "$work/program.log" >&2; }
    exit 1
}
# xprop prints UTF-8 texts as they are only in a UTF-8 locale.
property() { LC_ALL=C.UTF-8 xprop -id "$window" "$@"; }

# The installed tree, whose desktop entry and launcher are what a person gets.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
entry="$work/prefix/share/applications/$app_id.desktop"
expected=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$expected" ] || fail "the desktop entry names no StartupWMClass"

# A private X server, which tells its display number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
children+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

# The launcher as the desktop entry starts it, on a catalogue folder of its own.
env XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb "$work/prefix/bin/tarmelon" 2>"$work/program.log" &
program=$!
children+=("$program")
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$program" | head -1) || true
[ -n "$window" ] || fail "no window of the program appeared"

wm_class=$(property WM_CLASS)
echo "main window: $wm_class"
class=$(sed -n 's/^WM_CLASS(STRING) = ".*", "\(.*\)"$/\1/p' <<<"$wm_class")
[ "$class" = "$expected" ] || fail "the window's class is \"$class\", the desktop entry's StartupWMClass \"$expected\""
echo "StartupWMClass=$expected"
[ "$(property _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "Тармелон"' ] \
    || fail "the caption changed: $(property _NET_WM_NAME)"
# Through a file: grep leaving early must not fail the pipe.
property -notype _NET_WM_ICON >"$work/icon"
grep -q '^_NET_WM_ICON =[[:space:]]*Icon (' "$work/icon" || fail "the window carries no icon"
echo "window class: all checks passed"
