#!/usr/bin/env bash
# Quellar.exe as a process with a history of none, 10,000 and 100,000 records: the quit, from
# the click on Yes of the "Exit?" box until the process is gone, with 100,000 records beside
# the same with none and its growth from 10,000, and the private bytes that each record adds
# once the load is done (bench/quit-probe.cpp); medians of several runs, the sizes taking turns.
set -euo pipefail
. "$QUELLAR_ROOT/bench/lib/bench-lib.sh"

runs=${QUELLAR_BENCH_QUIT_RUNS:-9}
out=$(wine_run "$(windows_path "$QUELLAR_BENCH_BUILD/bench/bin/quit-probe.exe")" "$runs" \
               "$(windows_path "$QUELLAR_BENCH_BUILD/bin/Quellar.exe")" 0 10000 100000 | tr -d '\r')
field() { awk -F'\t' -v count="$1" -v n="$2" '$1 == count { print $n }' <<<"$out"; }
none=$(field 0 2) small=$(field 10000 2) large=$(field 100000 2)
[ -n "$none" ] && [ -n "$small" ] && [ -n "$large" ] || { echo "the quit probe said: $out" >&2; exit 1; }
echo "quit, fastest and slowest of $runs runs: none $(field 0 3) to $(field 0 4) ms, 100,000 records $(field 100000 3) to $(field 100000 4) ms" >&2

limit=$(awk -v b="$none" 'BEGIN { printf "%.1f", 1.5 * b }')
met=no
is_at_most "$large" "$limit" && met=yes
row "quit to process gone, 100,000 records (median)" "$large ms" "no records: $none ms" \
    "at most 1.5 x floor ($limit ms)" "$met"
growth=$(awk -v a="$large" -v b="$small" 'BEGIN { printf "%.2f", a / b }')
met=no
is_at_most "$growth" 10 && met=yes
row "quit growth 10,000 to 100,000 (time ratio)" "$growth x" "10 x the records" "at most 10 x" "$met"
per_record=$(awk -v a="$(field 100000 5)" -v b="$(field 0 5)" 'BEGIN { printf "%.1f", (a - b) / 100000 }')
none_kib=$(awk -v b="$(field 0 5)" 'BEGIN { printf "%.0f", b / 1024 }')
row "private bytes per record once loaded, 100,000 minus none" "$per_record bytes" "no records: $none_kib KiB" \
    "printed" "yes"
