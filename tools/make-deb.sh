#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program (release) and packs it as a Debian package in build/package/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/ensure-packages.sh"
ensure_packages "${tarmelon_build_packages[@]}" "${tarmelon_package_packages[@]}"

# cmake and cpack read the presets (CMakePresets.json) from the current folder.
cd "$top"
cmake --preset release >/dev/null
cmake --build --preset release
cpack --preset package >/dev/null
ls "$top"/build/package/tarmelon_*.deb
