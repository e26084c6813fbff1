#!/usr/bin/env bash
# One press's append to a data file of 100,000 records beside a bare append of the same bytes,
# and the same beside the press at 10,000 records; and a whole press, from the click to its
# record saved and the list and tip updated, with 100,000 records beside the same with none: the
# history benchmark exe in its "press" mode (tests/bench/history_bench.cpp), which prints its
# rows ready for the table.
set -euo pipefail
. "$QUELLAR_ROOT/bench/lib/bench-lib.sh"

exe=$(find "$QUELLAR_BENCH_BUILD" -name history_bench.exe -path '*/bin/*' | head -1)
[ -n "$exe" ] || { echo "history_bench.exe was not built" >&2; exit 1; }
# It exits with 1 when a target is missed; the rows say so, so only a report without rows fails.
report=$(wine_run "$exe" press "${QUELLAR_BENCH_APPEND_RUNS:-301}") || true
rows=$(tr -d '\r' <<<"$report" | grep -P '^[^\t]+(\t[^\t]+){4}$') || true
[ -n "$rows" ] || { echo "the press benchmark said: $report" >&2; exit 1; }
echo "$rows"
