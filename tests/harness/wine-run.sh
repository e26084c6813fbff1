#!/usr/bin/env bash
# Runs one Windows exe under Wine in a throw-away copy of the session's template prefix, on an
# Xvfb display of its own, and passes on its exit status. CTest uses it as the emulator.
# With a screen and a wineserver to itself, no test's windows ever cover another test's.
#   wine-run.sh STATE_DIR EXE [ARGS...]
set -uo pipefail

state=$1
shift
[ -f "$state/ready" ] || { echo "no Wine session in $state (run the harness.setup test first)" >&2; exit 1; }

prefix=$(mktemp -d "$state/prefix.XXXXXX")
cp -a "$state/template/." "$prefix/"
export WINEPREFIX=$prefix

# Xvfb picks a free display itself; other sessions may run on this machine.
fifo="$prefix.display"
mkfifo "$fifo"
# -noreset keeps the screen's properties (the work area below) while no program is connected.
setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <"$fifo" || { echo "Xvfb did not start" >&2; kill "$xvfb"; exit 1; }
rm -f "$fifo"
export DISPLAY=":$number"
# The screen has a task bar 40 pixels high along its top, so that the work area is smaller than
# the screen and starts below its top: a window placed by the screen's rectangle shows. Wine
# takes the work area from the root window's _NET_WORKAREA (left, top, width, height), as a
# window manager sets it. QUELLAR_TEST_WORKAREA gives another, in the same form.
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "${QUELLAR_TEST_WORKAREA:-0,40,1024,728}"
# winemenubuilder is off: shortcuts that tests make must not turn into launchers on the host.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win32
export QUELLAR_TEST_PREFIX=$prefix

# QUELLAR_TEST_ZONE runs the exe in that time zone, and tells it the zone's present offset from
# UTC as this machine's own time-zone rules give it ("-0300").
if [ -n "${QUELLAR_TEST_ZONE:-}" ]; then
    export TZ=$QUELLAR_TEST_ZONE
    QUELLAR_ZONE_OFFSET=$(date +%z)
    export QUELLAR_ZONE_OFFSET
fi

# QUELLAR_TEST_DPI runs the exe at another scale: Wine takes the DPI from LogPixels, read when
# its server starts, so the server that set it stops before the run.
if [ -n "${QUELLAR_TEST_DPI:-}" ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$QUELLAR_TEST_DPI" /f >/dev/null 2>&1
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
fi

# The prefix's server goes before its display, so no Wine process outlives the screen.
cleanup() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    kill "$xvfb" 2>/dev/null
    rm -rf "$prefix"
}
trap cleanup EXIT

wine "$@" 2> >(grep -v -e 'Read access denied for device' -e '^$' >&2)
status=$?
exit $status
