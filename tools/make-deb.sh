#!/usr/bin/env bash
# Builds the program (release) and packs it as a Debian package in build/package/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tools/ensure-packages.sh"
ensure_packages "${tarmelon_build_packages[@]}" "${tarmelon_package_packages[@]}"

build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTARMELON_BUILD_TESTS=OFF -DTARMELON_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2
cpack --config "$build/CPackConfig.cmake" -B "$top/build/package" >/dev/null
ls "$top"/build/package/tarmelon_*.deb
