# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by ./run, ./test, bench/run, fuzz/run-all and the scripts in tools/:
# installs the Debian packages the build and the tests need, or says the one
# line that would, when not run as root.
# Usage: ensure_packages package...

# qt6-base-private-dev only for the tests, which tell Qt that a screen reader
# listens (Qt offers no public way); python3-openpyxl only for the tests too,
# which write the workbooks the reader meets with it at build time.
# libzip-dev reads workbooks (zip archives of XML); libexpat1-dev only for the
# tests and a fuzz target, which hold our reader of their XML against expat.
# libxxhash-dev makes the digests the change history keeps of an import.
# fonts-dejavu-core has the Georgian and Armenian letters that Liberation Sans
# lacks, which a printed or PDF list takes from it through fontconfig; a bare
# Debian root has no such font.
tarmelon_build_packages=(
    cmake g++ ninja-build ccache
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-svg-dev libqt6svg6 qt6-translations-l10n
    libsqlite3-dev sqlite3 libxlsxwriter-dev libzip-dev libexpat1-dev libxxhash-dev
    fonts-liberation2 fonts-comfortaa fonts-dejavu-core librsvg2-bin
    python3-openpyxl
)

# What packing the .deb needs beyond the build: dpkg's tools, and `file`, with
# which CPack finds the programs whose libraries make the package's Depends.
tarmelon_package_packages=(
    dpkg-dev file
)

# The full ./test also checks what a person installs: the desktop entry, the
# AppStream metadata, the Debian package, which lintian judges as well, and the
# main window's class on an X server (xprop reads it); a saved Excel workbook
# is read back by an independent reader (openpyxl), a saved PDF by pdftotext,
# a saved CSV table and a copied row by LibreOffice Calc itself.
tarmelon_delivery_packages=(
    desktop-file-utils appstream "${tarmelon_package_packages[@]}" lintian
    xvfb x11-utils xdotool
    python3-openpyxl poppler-utils libreoffice-calc-nogui
)

# The screen-reader test (tests/screenreader): an X server, a D-Bus session, the
# AT-SPI bus and registry, Debian's Python with the Atspi bindings, and xdotool,
# with which the session presses keys through the X server, as a person does.
tarmelon_screen_reader_packages=(
    xvfb dbus-daemon dbus-bin dbus-session-bus-common at-spi2-core python3-gi gir1.2-atspi-2.0
    xdotool
)

# The fuzz targets (fuzz/run-all): clang and libFuzzer's run time.
tarmelon_fuzz_packages=(
    clang-14 libclang-rt-14-dev
)

# Several checkouts of the project (git worktrees) share one compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export CCACHE_NOHASHDIR=1

ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run this once, then try again:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}
