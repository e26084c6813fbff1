#!/usr/bin/env bash
# Executable size: Quellar.exe beside a bare Win32 program built the same way (one dialog, the
# icon, one notification icon), against the 64 KiB target.
set -euo pipefail
. "$QUELLAR_ROOT/bench/lib/bench-lib.sh"

quellar=$(stat -c %s "$QUELLAR_BENCH_BUILD/bin/Quellar.exe")
bare=$(stat -c %s "$QUELLAR_BENCH_BUILD/bench/bin/bare-startup.exe")
kib() { awk -v b="$1" 'BEGIN { printf "%.1f KiB", b / 1024 }'; }
met=no
[ "$quellar" -le 65536 ] && met=yes
row "executable size" "$(kib "$quellar")" "$(kib "$bare")" "at most 64 KiB" "$met"
