#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the five windows, the new menus and a printed page with the delivered catalogue, taken on a real X
# server (Xvfb) in the fonts the package brings, into docs/screenshots/.
#   tools/screenshots.sh [OUTPUT_FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/ensure-packages.sh"
ensure_packages "${tarmelon_build_packages[@]}" xvfb xauth poppler-utils

output=$(realpath -m "${1:-$top/docs/screenshots}")
# cmake reads the presets (CMakePresets.json) from the current folder.
(cd "$top" && cmake --preset test-fast >/dev/null &&
              cmake --build --preset test-fast --target tarmelon_screenshots tarmelon_data)
build="$top/build/test"
mkdir -p "$output"
catalogue=$(mktemp -d)
trap 'rm -rf "$catalogue"' EXIT
cp "$build/data/database.db" "$build/data/diaspor.txt" "$catalogue/"

# -a picks a free display; no window manager, so the pictures show the
# windows' contents without title bars.
cd "$catalogue"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" \
    "$build/tools/screenshots/tarmelon_screenshots" "$catalogue" "$output"
# The first page of the list as printed, from the PDF the program saved.
pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$catalogue/list.pdf" "$output/printed-page"
echo "wrote $output/printed-page.png"
