#!/usr/bin/env bash
# Start-up: from process start until the main window exists and until the notification icon
# is added, Quellar beside a bare program that creates one dialog from a resource and adds one
# icon; medians of several runs, taking turns, in one Wine prefix.
set -euo pipefail
. "$QUELLAR_ROOT/bench/lib/bench-lib.sh"

runs=${QUELLAR_BENCH_STARTUP_RUNS:-15}
bin=$QUELLAR_BENCH_BUILD/bench/bin
out=$(wine_run "$(windows_path "$bin/startup-probe.exe")" "$runs" \
               "$(windows_path "$QUELLAR_BENCH_BUILD/bin/Quellar.exe")" 0x01010101 \
               "$(windows_path "$bin/bare-startup.exe")" 1)
field() { awk -F'\t' -v name="$1" -v n="$2" '$1 == name { print $n }' <<<"$out"; }
q_window=$(field Quellar.exe 2) q_icon=$(field Quellar.exe 3)
b_window=$(field bare-startup.exe 2) b_icon=$(field bare-startup.exe 3)
[ -n "$q_icon" ] && [ -n "$b_icon" ] || { echo "the start-up probe said: $out" >&2; exit 1; }
echo "start-up, fastest and slowest of $runs runs to the icon: Quellar $(field Quellar.exe 4) to $(field Quellar.exe 5) ms, bare $(field bare-startup.exe 4) to $(field bare-startup.exe 5) ms" >&2

limit=$(awk -v b="$b_icon" 'BEGIN { printf "%.1f", 1.5 * b }')
met=no
is_at_most "$q_icon" "$limit" && met=yes
row "start-up to the main window (median)" "$q_window ms" "$b_window ms" "" ""
row "start-up to the notification icon (median)" "$q_icon ms" "$b_icon ms" "at most 1.5 x floor ($limit ms)" "$met"
