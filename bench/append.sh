#!/usr/bin/env bash
# One press's append to a data file of 100,000 records beside a bare append of the same bytes,
# and beside the same press at 10,000 records: runs the press benchmark exe
# (tests/bench/append_bench.cpp), which prints its rows ready for the table.
set -euo pipefail
. "$QUELLAR_ROOT/bench/lib/bench-lib.sh"

exe=$(find "$QUELLAR_BENCH_BUILD" -name append_bench.exe -path '*/bin/*' | head -1)
[ -n "$exe" ] || { echo "append_bench.exe was not built" >&2; exit 1; }
# It exits with 1 when a target is missed; the rows say so, so only a report without rows fails.
report=$(wine_run "$exe" "${QUELLAR_BENCH_APPEND_RUNS:-301}") || true
rows=$(grep -P '^[^\t]+(\t[^\t]+){4}$' <<<"$report" | tr -d '\r') || true
[ -n "$rows" ] || { echo "the press benchmark said: $report" >&2; exit 1; }
echo "$rows"
