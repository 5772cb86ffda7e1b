#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: what it installs and what it depends on.
#   check-package.sh BUILD_FOLDER APP_ID
set -euo pipefail
build=$1
app_id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
package=$(ls "$work"/tarmelon_*.deb)
echo "package: $(basename "$package")"

field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = tarmelon ] || fail "package name $(field Package)"
[[ "$(field Maintainer)" =~ ^.+\ \<.+@.+\>$ ]] || fail "maintainer \"$(field Maintainer)\" is no contact"
depends=$(field Depends)
echo "depends: $depends"
# What the linker sees, and what only Qt loads at run time.
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libxlsxwriter4 libzip4 libsqlite3-0 libc6 libqt6svg6 \
              qt6-translations-l10n fonts-liberation2 fonts-comfortaa fonts-dejavu-core; do
    [[ ", $depends," =~ ,\ $needed[\ ,] ]] || fail "Depends lacks $needed"
done
# A printer is offered, not required.
[ "$(field Recommends)" = cups ] || fail "Recommends \"$(field Recommends)\", not cups"
[[ ", $depends," != *", cups"* ]] || fail "Depends names cups"

contents=$(dpkg-deb --contents "$package" | awk '{ print $1, $NF }')
expect() {
    local mode=$1 path=$2
    grep -qx -- "$mode ./usr/$path" <<<"$contents" || fail "no $mode ./usr/$path in the package"
}
expect -rwxr-xr-x bin/tarmelon
expect -rwxr-xr-x lib/tarmelon/tarmelon
expect -rw-r--r-- lib/tarmelon/diaspor.txt
expect -rw-r--r-- share/tarmelon/database.db
expect -rw-r--r-- "share/applications/$app_id.desktop"
expect -rw-r--r-- "share/metainfo/$app_id.metainfo.xml"
expect -rw-r--r-- share/doc/tarmelon/changelog.gz
expect -rw-r--r-- share/doc/tarmelon/copyright
expect -rw-r--r-- share/man/man1/tarmelon.1.gz
expect -rw-r--r-- share/man/ru/man1/tarmelon.1.gz
expect -rw-r--r-- share/icons/hicolor/scalable/apps/tarmelon.svg
for size in 16 32 48 256; do
    expect -rw-r--r-- "share/icons/hicolor/${size}x$size/apps/tarmelon.png"
done
# Nothing of the build or the tests comes along.
unexpected=$(grep -v '^d' <<<"$contents" \
             | grep -Ev ' \./usr/(bin|lib/tarmelon|share/(tarmelon|applications|metainfo|icons|doc/tarmelon|man))/' || true)
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"

dpkg-deb --extract "$package" "$work/root"
root="$work/root/usr"
cmp -s "$root/lib/tarmelon/diaspor.txt" "$build/data/diaspor.txt" || fail "the list differs from the delivered one"
cmp -s "$root/share/tarmelon/database.db" "$build/data/database.db" || fail "the catalogue differs from the delivered one"
# A PNG states its width and height as big-endian words at bytes 16 and 20.
for size in 16 32 48 256; do
    read -r width height < <(od -An -tu1 -j16 -N8 "$root/share/icons/hicolor/${size}x$size/apps/tarmelon.png" \
                             | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
    [ "$width $height" = "$size $size" ] || fail "the $size px icon is $width × $height"
done
# Each manual page names the packaged version.
for page in man1 ru/man1; do
    gzip -dc "$root/share/man/$page/tarmelon.1.gz" | grep -q "^\.TH TARMELON 1 .* \"Тармелон $(field Version)\"" \
        || fail "the manual page $page does not name version $(field Version)"
done
grep -qx "License: GPL-3+" "$root/share/doc/tarmelon/copyright" || fail "the copyright file names no licence"
# The release notes name the package's version as the newest release.
version=$(field Version)
[ "$(gzip -dc "$root/share/doc/tarmelon/changelog.gz" | head -1)" = "tarmelon ($version) unstable; urgency=medium" ] \
    || fail "the changelog does not start with version $version"
grep -Eq "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\">" "$root/share/metainfo/$app_id.metainfo.xml" \
    || fail "the AppStream metadata has no release $version"
grep -qx "Exec=tarmelon %f" "$root/share/applications/$app_id.desktop" || fail "the desktop entry does not start the launcher"
file_of_program=$(od -An -c -N4 "$root/lib/tarmelon/tarmelon" | tr -d ' ')
[ "$file_of_program" = '177ELF' ] || fail "the program is no ELF file"
if command -v readelf >/dev/null; then
    ! readelf --dynamic "$root/lib/tarmelon/tarmelon" | grep -Eq 'RPATH|RUNPATH' || fail "the program has a library search path"
fi

echo "package: all checks passed"
