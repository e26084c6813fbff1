#!/usr/bin/env bash
# Opening the Statistics window over 100,000 records until its first paint is done, beside the
# load of the same records into the real main window: the Statistics benchmark exe
# (tests/bench/statistics_bench.cpp), which prints its row ready for the table.
set -euo pipefail
. "$QUELLAR_ROOT/bench/lib/bench-lib.sh"

exe=$(find "$QUELLAR_BENCH_BUILD" -name statistics_bench.exe -path '*/bin/*' | head -1)
[ -n "$exe" ] || { echo "statistics_bench.exe was not built" >&2; exit 1; }
# It exits with 1 when the target is missed; the row says so, so only a report without a row fails.
report=$(wine_run "$exe" "${QUELLAR_BENCH_STATISTICS_RUNS:-5}") || true
rows=$(tr -d '\r' <<<"$report" | grep -P '^[^\t]+(\t[^\t]+){4}$') || true
[ -n "$rows" ] || { echo "the Statistics benchmark said: $report" >&2; exit 1; }
echo "$rows"
