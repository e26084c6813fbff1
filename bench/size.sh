#!/usr/bin/env bash
# Executable size: Quellar.exe beside a bare Win32 program built the same way (one dialog, the
# icon, one notification icon). The code, dialogs and texts keep to 80 KiB; the icons' images
# (full colour, every size from 16 to 256 pixels) are counted apart and printed beside it.
set -euo pipefail
. "$QUELLAR_ROOT/bench/lib/bench-lib.sh"

# The bytes of an exe's icon images (resources of type 3), as icoutils' wrestool lists them.
icon_bytes() {
    wrestool -l "$1" | sed -n 's/^--type=3 .* size=\([0-9]*\)\]$/\1/p' | awk '{ s += $1 } END { print s + 0 }'
}

exe=$QUELLAR_BENCH_BUILD/bin/Quellar.exe
bare_exe=$QUELLAR_BENCH_BUILD/bench/bin/bare-startup.exe
quellar=$(stat -c %s "$exe")
bare=$(stat -c %s "$bare_exe")
icons=$(icon_bytes "$exe")
bare_icons=$(icon_bytes "$bare_exe")
kib() { awk -v b="$1" 'BEGIN { printf "%.1f KiB", b / 1024 }'; }
met=no
[ $((quellar - icons)) -le 81920 ] && met=yes
row "executable size without its icon images" "$(kib $((quellar - icons)))" "$(kib $((bare - bare_icons)))" "at most 80 KiB" "$met"
row "icon images (two icons, every size)" "$(kib "$icons")" "one icon: $(kib "$bare_icons")" "printed" "yes"
row "executable size" "$(kib "$quellar")" "$(kib "$bare")" "printed" "yes"
