#!/usr/bin/env bash
# One test run's Wine session: one ready 32-bit Wine prefix, throw-away, kept in STATE_DIR,
# with the stand-in registered for web addresses and .htm pages. Every test exe then runs in a
# copy of that prefix on a display of its own (wine-run.sh), so no test depends on the
# developer's own prefix or on another test.
#   session.sh start STATE_DIR STANDIN_EXE   make the template prefix
#   session.sh stop STATE_DIR                delete the state
set -euo pipefail

cmd=$1
state=$2
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win32

start() {
    local standin=$1
    rm -rf "$state"
    mkdir -p "$state"

    # Boot the prefix without a display, change Wine's own settings, then stop its server so
    # that every later process starts with those settings.
    local prefix="$state/template"
    env -u DISPLAY WINEPREFIX="$prefix" wineboot -i >/dev/null 2>&1
    cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/"
    # wineboot links the profile's Documents, Desktop and the like to the real home folder;
    # tests must never write there, so each becomes a plain folder inside the prefix. The
    # documents folder gets an empty history data file, so that a program started by a test
    # finds its history and shows no first-run box unless the test sets that up itself.
    local link
    for link in "$prefix"/drive_c/users/*/*; do
        if [ -L "$link" ]; then
            rm "$link"
            mkdir "$link"
        fi
    done
    for link in "$prefix"/drive_c/users/*/Documents; do
        [ "${link%/Documents}" = "$prefix/drive_c/users/Public" ] && continue
        mkdir -p "$link/[velloran]QuellarData"
        : >"$link/[velloran]QuellarData/Quellar.dta"
    done
    local standin_win
    standin_win=$(env -u DISPLAY WINEPREFIX="$prefix" winepath -w "$standin" 2>/dev/null)
    local esc=${standin_win//\\/\\\\}
    cat >"$state/settings.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CLASSES_ROOT\\http\\shell\\open\\command]
@="\\"$esc\\" \\"%1\\""

[HKEY_CLASSES_ROOT\\https\\shell\\open\\command]
@="\\"$esc\\" \\"%1\\""

[HKEY_CLASSES_ROOT\\.htm]
@="htmlfile"

[HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command]
@="\\"$esc\\" \\"%1\\""
REG
    env -u DISPLAY WINEPREFIX="$prefix" wine regedit /S "$(env -u DISPLAY WINEPREFIX="$prefix" winepath -w "$state/settings.reg")" >/dev/null 2>&1
    WINEPREFIX="$prefix" wineserver -k || true
    WINEPREFIX="$prefix" wineserver -w
    touch "$state/ready"
}

stop() {
    [ -d "$state" ] || exit 0
    rm -rf "$state"
}

case $cmd in
    start) start "$3" ;;
    stop) stop ;;
    *) echo "usage: $0 start|stop STATE_DIR [STANDIN_EXE]" >&2; exit 2 ;;
esac
