#!/usr/bin/env bash
# History load and save, and the largest Bulk Smoke batch: the history benchmark exe
# (tests/bench/history_bench.cpp, also run alone by scripts/bench-history.sh), which prints
# its rows ready for the table.
set -euo pipefail
. "$QUELLAR_ROOT/bench/lib/bench-lib.sh"

exe=$(find "$QUELLAR_BENCH_BUILD" -name history_bench.exe -path '*/bin/*' | head -1)
[ -n "$exe" ] || { echo "history_bench.exe was not built" >&2; exit 1; }
# It exits with 1 when a target is missed; the rows say so, so only a report without rows fails.
report=$(wine_run "$exe" "${QUELLAR_BENCH_HISTORY_RUNS:-5}") || true
rows=$(tr -d '\r' <<<"$report" | grep -P '^[^\t]+(\t[^\t]+){4}$') || true
[ -n "$rows" ] || { echo "the history benchmark said: $report" >&2; exit 1; }
echo "$rows"
