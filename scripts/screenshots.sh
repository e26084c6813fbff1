#!/usr/bin/env bash
# Takes the README's screenshots again (docs/screenshots/*.png): builds Quellar and a small
# driver (tools/screenshots), and starts the driver in a Wine virtual desktop on a throw-away
# Xvfb display and Wine prefix. The driver starts Quellar in the same desktop with a history
# file of a few records, opens its windows one by one as a person would, and copies each off
# the screen; then it starts Quellar again over a month of history for the Statistics
# window. It does so at 100 % and at 150 % (NAME-150.png), each in the default colours and in a
# high-contrast scheme (NAME-contrast.png). This script turns the copies into PNGs, and draws
# the icons' small images enlarged (icons-small.png). Nothing outside the build folder, a
# temporary folder and docs/screenshots is touched.
#   scripts/screenshots.sh [BUILD_DIR]      (default build-shots)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-shots}

scripts/install-deps.sh
# Quellar as the tests build it with a clock that the driver moves on, so that its waits pass
# at once; it is the product in every other way.
cmake --no-warn-unused-cli -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DQUELLAR_TESTS=ON -DQUELLAR_BENCH=OFF >/dev/null
cmake --build "$build" --target QuellarSteppedClock -j"$(nproc)" >/dev/null
quellar=$build/tests/bin/stepped/Quellar.exe
cmake --no-warn-unused-cli -S tools/screenshots -B "$build/screenshots" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build/screenshots" >/dev/null

state=$(mktemp -d "${TMPDIR:-/tmp}/quellar-shots.XXXXXX")
export WINEPREFIX=$state/prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A fixed zone, so that the data file's time in the main window reads the same every time.
export TZ=UTC
xvfb_pid=
cleanup() {
    # Only this prefix's server and this script's display are stopped.
    if [ -f "$WINEPREFIX/system.reg" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$state"
}
trap cleanup EXIT

# The prefix: booted without a display, Wine's own fonts copied in (Wine does not find them
# by itself here), and the profile's folders made plain folders so that nothing reaches the
# real home folder.
env -u DISPLAY wineboot -i >/dev/null 2>&1
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
for link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$link" ]; then
        rm "$link"
        mkdir "$link"
    fi
done

# A documents folder of its own, with a history of six records (minutes, then S, C or B, with
# CR LF line ends). The gaps above 120 minutes average 187, so the starting interval is 194.
documents=$WINEPREFIX/drive_c/Documents
mkdir -p "$documents/[velloran]QuellarData"
data=$documents/[velloran]QuellarData/Quellar.dta
printf '%s\r\n' 212 S 45 C 187 S 30 C 3 B 164 S >"$data"
touch -d '2026-03-14 08:15:00' "$data"

# Thirty days of timed records for the Statistics window, ending on the day the pictures are
# taken, so that every bar of the day chart has its day. A minutes line carries the record's
# local time (here UTC): "42 2026-12-23T15:04+00:00". The days run from about seven in the
# morning to eleven at night; the gaps grow from about an hour to over two over the month,
# with a Cheat now and then, one Bulk Smoke of three, and one day without a cigarette.
weeks=$state/weeks.dta
now=$(date +%s)
today=$(( now / 86400 * 86400 ))
seed=20261223
roll() { seed=$(( (seed * 1103515245 + 12345) % 2147483648 )); r=$(( seed / 65536 % $1 )); }
record() { printf '%d %(%Y-%m-%dT%H:%M)T+00:00\r\n%s\r\n' "$1" "$2" "$3"; }
{
    last=$(( today - 30 * 86400 + 23 * 3600 )) # the evening before the thirty days
    kind=S
    bulk=
    for day in $(seq 29 -1 0); do
        [ "$day" -eq 8 ] && continue # the day off
        start=$(( today - day * 86400 ))
        roll 40
        t=$(( start + 7 * 3600 + r * 60 ))
        base=$(( 55 + (29 - day) * 3 ))
        while [ "$t" -lt $(( start + 23 * 3600 )) ] && [ "$t" -le $(( now - 300 )) ]; do
            gap=$(( (t - last) / 60 ))
            if [ "$day" -eq 15 ] && [ -z "$bulk" ]; then
                bulk=done
                for _ in 1 2 3; do record $(( gap / 3 )) "$t" B; done
            else
                record "$gap" "$t" "$kind"
            fi
            last=$t
            roll 40
            step=$(( base + r - 20 ))
            kind=S
            roll 7
            if [ "$r" -eq 0 ]; then # the next one early
                step=$(( step / 2 ))
                kind=C
            fi
            t=$(( t + step * 60 ))
        done
    done
    # Taken in the first minutes of a day, the fixture still reaches today.
    if [ "$last" -lt "$today" ]; then
        record $(( (now - last) / 60 )) "$now" S
    fi
} >"$weeks"

# A year of timed records for the gap chart by day: from about seven in the morning to eleven
# at night, the gaps within a day growing from about 50 minutes to 110 over the year, longer
# at weekends, a Cheat now and then, and a few days off. Yesterday is its last day.
year=$state/year.dta
{
    last=$(( today - 366 * 86400 + 23 * 3600 ))
    for day in $(seq 365 -1 1); do
        roll 60
        [ "$r" -eq 0 ] && continue # a day off
        start=$(( today - day * 86400 ))
        base=$(( 50 + (365 - day) * 60 / 365 ))
        weekday=$(( (start / 86400 + 3) % 7 + 1 )) # 1 Monday to 7 Sunday
        [ "$weekday" -ge 6 ] && base=$(( base + 30 ))
        roll 60
        t=$(( start + 7 * 3600 + r * 60 ))
        kind=S
        while [ "$t" -lt $(( start + 23 * 3600 )) ]; do
            record $(( (t - last) / 60 )) "$t" "$kind"
            last=$t
            roll 30
            step=$(( base + r - 15 ))
            kind=S
            roll 9
            if [ "$r" -eq 0 ]; then # the next one early
                step=$(( step / 2 ))
                kind=C
            fi
            t=$(( t + step * 60 ))
        done
    done
} >"$year"
cat >"$state/settings.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders]
"Personal"="C:\\Documents"

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders]
"Personal"="C:\\Documents"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
env -u DISPLAY wine regedit /S "$(env -u DISPLAY winepath -w "$state/settings.reg")" >/dev/null 2>&1
wineserver -k 2>/dev/null || true
wineserver -w

# A display of its own: Xvfb picks a free number, since other sessions may run here.
mkfifo "$state/display.fifo"
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/display.fifo" >"$state/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 number <"$state/display.fifo" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number

win() { winepath -w "$1" 2>/dev/null; }
mkdir -p docs/screenshots

# The system's colours of a black high-contrast scheme (HKCU\Control Panel\Colors, read when
# Wine's server starts), with Wine's visual style off as Windows has it in high contrast (the
# style would draw buttons and frames in its own colours); and the default colours and the
# style back: deleting the values leaves Wine's own.
contrast_colours='Window=0 0 0
WindowText=255 255 255
WindowFrame=255 255 255
Background=0 0 0
ButtonFace=0 0 0
ButtonText=255 255 255
ButtonHilight=255 255 255
ButtonLight=255 255 255
ButtonShadow=255 255 255
ButtonDkShadow=255 255 255
GrayText=63 242 63
Highlight=26 235 255
HighlightText=0 0 0
HotTrackingColor=255 255 0
Menu=0 0 0
MenuBar=0 0 0
MenuText=255 255 255
MenuHilight=26 235 255
ActiveTitle=0 0 0
GradientActiveTitle=0 0 0
TitleText=255 255 255
ActiveBorder=0 0 0
InactiveTitle=0 0 0
GradientInactiveTitle=0 0 0
InactiveTitleText=63 242 63
InactiveBorder=0 0 0
InfoWindow=0 0 0
InfoText=255 255 255
Scrollbar=0 0 0'
colours() {
    local style=1
    [ "$1" = contrast ] && style=0
    wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v ThemeActive /t REG_SZ /d $style /f \
        </dev/null >/dev/null 2>&1
    while IFS='=' read -r name value; do
        if [ "$1" = contrast ]; then
            wine reg add 'HKCU\Control Panel\Colors' /v "$name" /t REG_SZ /d "$value" /f </dev/null >/dev/null 2>&1
        else
            wine reg delete 'HKCU\Control Panel\Colors' /v "$name" /f </dev/null >/dev/null 2>&1 || true
        fi
    done <<<"$contrast_colours"
}

# One pass of the driver at a DPI (Wine's LogPixels, read when its server starts) and in a
# colour scheme (default or contrast), in a virtual desktop of the given size; each picture is
# NAME.png, or NAME-SUFFIX.png.
shoot() {
    local dpi=$1 suffix=$2 desktop=$3 scheme=$4
    colours "$scheme"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    # The driver turns balloons off after their picture; each pass starts with them on.
    wine reg delete 'HKCU\Software\Velloran\Quellar' /v Balloons /f >/dev/null 2>&1 || true
    wineserver -k 2>/dev/null || true
    wineserver -w
    # The data file as the first pass found it: the driver's Quellar adds nothing to it, but
    # the second pass must start from the same history and file time.
    cp "$data" "$state/data.keep"
    touch -r "$data" "$state/data.keep"
    local out=$state/out-$dpi-$scheme
    mkdir -p "$out"
    wine explorer /desktop=QuellarShots,"$desktop" "$(win "$build/screenshots/shot_driver.exe")" \
        "$(win "$quellar")" "$(win "$out")" "$(win "$weeks")" 'C:\Documents\[velloran]QuellarData\Quellar.dta' \
        "$(win "$year")" >"$state/wine.log" 2>&1 &

    local log=$out/driver.log
    for _ in $(seq 1 240); do
        if [ -f "$log" ] && grep -qx -e done -e failed "$log"; then
            break
        fi
        sleep 0.5
    done
    if ! grep -qx done "$log" 2>/dev/null; then
        echo "the screenshot driver did not finish at $dpi DPI:" >&2
        cat "$log" >&2 2>/dev/null || true
        exit 1
    fi
    wineserver -k 2>/dev/null || true
    wineserver -w
    cp "$state/data.keep" "$data"
    touch -r "$state/data.keep" "$data"

    local shot name
    for shot in "$out"/*.bmp; do
        name=$(basename "$shot" .bmp)${suffix:+-$suffix}
        # No time or text chunks, so that an unchanged window gives an unchanged file.
        convert "$shot" -strip -define png:exclude-chunks=date,time "docs/screenshots/$name.png"
        echo "docs/screenshots/$name.png"
    done
}

# At 100 %, and at 150 %, where every window and icon is drawn for 144 DPI; in the default
# colours, and in a black high-contrast scheme (NAME-contrast.png, NAME-contrast-150.png).
shoot 96 "" 800x600 default
shoot 144 150 1200x900 default
shoot 96 contrast 800x600 contrast
shoot 144 contrast-150 1200x900 contrast

# The two icons' small images enlarged eight times, pixel for pixel, on a light and on a dark
# task bar: the waiting icon and the due one at 16, 20 and 24 pixels, left to right.
icons=$state/icons
mkdir -p "$icons"
for icon in Quellar Quellar-due; do
    icotool -x -o "$icons" "$build/generated/$icon.ico"
done
row() {
    local bar=$1 size icon tiles=()
    for size in 16 20 24; do
        for icon in Quellar Quellar-due; do
            tiles+=(\( -size 28x28 "xc:$bar" "$(ls "$icons"/${icon}_*_${size}x${size}x32.png)" -gravity center -composite \))
        done
    done
    convert "${tiles[@]}" +append "$icons/row-${bar#\#}.png"
}
row '#f0f0f0'
row '#202020'
convert "$icons/row-f0f0f0.png" "$icons/row-202020.png" -append -filter point -resize 800% -strip \
    -define png:exclude-chunks=date,time docs/screenshots/icons-small.png
echo docs/screenshots/icons-small.png
