#!/usr/bin/env bash
# Runs one Windows exe under Wine in a throw-away copy of the session's template prefix, on
# the session's Xvfb display, and passes on its exit status. CTest uses it as the emulator.
#   wine-run.sh STATE_DIR EXE [ARGS...]
set -uo pipefail

state=$1
shift
[ -f "$state/ready" ] || { echo "no Wine session in $state (run the harness.setup test first)" >&2; exit 1; }

prefix=$(mktemp -d "$state/prefix.XXXXXX")
cp -a "$state/template/." "$prefix/"
export WINEPREFIX=$prefix
export DISPLAY=$(cat "$state/display")
# winemenubuilder is off: shortcuts that tests make must not turn into launchers on the host.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win32
export QUELLAR_TEST_PREFIX=$prefix

cleanup() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    rm -rf "$prefix"
}
trap cleanup EXIT

wine "$@" 2> >(grep -v -e 'Read access denied for device' -e '^$' >&2)
status=$?
exit $status
