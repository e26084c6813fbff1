#!/usr/bin/env bash
# Installs whatever is missing, builds Quellar, and starts it under Wine inside a Wine virtual
# desktop, whose task bar shows the notification icon. Without an X display, a virtual one
# (Xvfb) is started and its number printed. The Wine prefix is kept between runs:
# $WINEPREFIX, or ~/.local/share/quellar/wineprefix. Its documents folder, where the history
# file lives, is Wine's link to ~/Documents (or to the home folder).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# A build folder of its own: switching the tests off in build/ would leave them off there for
# scripts/test.sh too.
cmake --no-warn-unused-cli -S . -B build-run -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DQUELLAR_TESTS=OFF >/dev/null
cmake --build build-run -j"$(nproc)" --target Quellar

export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${WINEPREFIX:-$HOME/.local/share/quellar/wineprefix}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    env -u DISPLAY wineboot -i >/dev/null 2>&1
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    wineserver -w
fi
xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
    exec 3< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
    xvfb_pid=$!
    read -r -t 20 number <&3
    export DISPLAY=":$number"
    echo "No X display: started Xvfb on $DISPLAY (view it with a VNC server or take screenshots)."
fi
echo "Quellar runs in the Wine desktop window \"Quellar\"; click its icon in that desktop's task bar"
echo "(bottom right) to open the main window, or right-click it for Smoke!, Cheat, Undo, Show Balloons,"
echo "Open Main Window and Exit."
quellar=$(winepath -w build-run/bin/Quellar.exe)
if [ -z "$xvfb_pid" ]; then
    exec wine explorer /desktop=Quellar,800x600 "$quellar"
fi
# The display started here ends with Quellar, once this prefix's server has gone.
status=0
wine explorer /desktop=Quellar,800x600 "$quellar" || status=$?
wineserver -w
kill "$xvfb_pid" 2>/dev/null || true
exit "$status"
