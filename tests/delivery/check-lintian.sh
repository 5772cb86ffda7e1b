#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package judged as Debian judges one: lintian reports no error and no
# warning (its notes, "I:" and below, are left to the maintainer).
#   check-lintian.sh BUILD_FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
package=$(ls "$work"/tarmelon_*.deb)
status=0
report=$(lintian --fail-on error,warning "$package" 2>&1) || status=$?
# As root, lintian advises against running as root; that says nothing of the package.
grep -v '^running with root privileges is not recommended!$' <<<"$report" || true
[ "$status" -eq 0 ] || fail "lintian on $(basename "$package"), status $status"
! grep -Eq '^[EW]: ' <<<"$report" || fail "lintian reports errors or warnings"
echo "lintian: no error, no warning"
