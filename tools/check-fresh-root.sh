#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands as a new user meets them on a bare machine: a fresh Debian 12
# root (debootstrap minbase, from debootstrap's default mirror) gets git and a
# clone of the repository, then `./run` until the program is up (offscreen) and
# the full `./test`, each as root, so that the scripts install what they need.
# Prints how long each took. Slow (half an hour or so), so not part of ./test.
#   tools/check-fresh-root.sh [REVISION]
# REVISION (by default HEAD) is what is cloned: the committed state, not the
# working tree. Run as root; the root is removed afterwards.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
revision=$(git -C "$top" rev-parse --verify "${1:-HEAD}^{commit}")
source "$top/tools/ensure-packages.sh"
source "$top/tools/debian-root.sh"
ensure_packages debootstrap git
clock() { date +%s; }

started=$(clock)
debian_root_make
echo "root: Debian 12 minbase in $(($(clock) - started)) s"
# What a running system has mounted and the tests may use.
debian_root_mount_system

in_root sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git' \
    >"$made_root/git.log" 2>&1 || { tail -20 "$made_root/git.log" >&2; fail "installing git"; }
# The clone goes through a bundle, as if from any remote: the root sees
# nothing of this checkout but its history.
git -C "$top" bundle create "$root/tmp/tarmelon.bundle" "$revision" HEAD >/dev/null 2>&1
in_root git clone --quiet --no-checkout /tmp/tarmelon.bundle /root/tarmelon
in_root git -c advice.detachedHead=false -C /root/tarmelon checkout --quiet --detach "$revision"
echo "cloned: $(in_root git -C /root/tarmelon log -1 --format='%h %s')"

# ./run ends by becoming the program; offscreen there is no window to see, so
# the program counts as up once it runs with the catalogue open, and still
# runs a moment later.
cat >"$root/tmp/run-until-up.sh" <<'SH'
#!/bin/bash
cd /root/tarmelon
QT_QPA_PLATFORM=offscreen ./run >/tmp/run.log 2>&1 &
run=$!
program=/root/tarmelon/build/release/src/app/tarmelon
while kill -0 "$run" 2>/dev/null; do
    if [ "$(readlink "/proc/$run/exe")" = "$program" ] \
       && ls -l "/proc/$run/fd" 2>/dev/null | grep -q '/root/tarmelon/catalogue/database.db$'; then
        up=$SECONDS
        sleep 3
        kill -0 "$run" 2>/dev/null || break
        echo "$up"
        kill "$run"
        wait "$run" 2>/dev/null
        exit 0
    fi
    sleep 1
done
tail -30 /tmp/run.log >&2
exit 1
SH
run_seconds=$(in_root bash /tmp/run-until-up.sh) || fail "./run did not bring the program up"
echo "./run: the program was up after $run_seconds s"

started=$(clock)
status=0
in_root bash -c 'cd /root/tarmelon && ./test' >"$made_root/test.log" 2>&1 || status=$?
test_seconds=$(($(clock) - started))
grep -E '^[0-9]+% tests passed|tests failed out of|^Failed before|^\s+[0-9]+ - ' "$made_root/test.log" || true
[ "$status" -eq 0 ] || { tail -60 "$made_root/test.log" >&2; fail "./test, status $status, after $test_seconds s"; }
echo "./test: passed in $test_seconds s"
echo "fresh root: ./run up after $run_seconds s, full ./test passed in $test_seconds s"
