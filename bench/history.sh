#!/usr/bin/env bash
# History load and save at 10,000 and 100,000 records: runs the history benchmark exe
# (tests/bench/history_bench.cpp, also run alone by scripts/bench-history.sh) and turns its
# report lines into rows of the table.
set -euo pipefail
. "$QUELLAR_ROOT/bench/lib/bench-lib.sh"

exe=$(find "$QUELLAR_BENCH_BUILD" -name history_bench.exe -path '*/bin/*' | head -1)
[ -n "$exe" ] || { echo "history_bench.exe was not built" >&2; exit 1; }
# It exits with 1 when a target is missed; the rows say so, so only a report without rows fails.
report=$(wine_run "$exe" "${QUELLAR_BENCH_HISTORY_RUNS:-3}") || true
rows=$(perl -ne '
    s/\s+$//;
    if (/^(.+?)\s+([\d.]+) ms\s+floor\s+([\d.]+) ms\s+target <= ([\d.]+) x floor\s+(met|MISSED)$/) {
        print join("\t", $1, "$2 ms", "$3 ms", "at most $4 x floor", $5 eq "met" ? "yes" : "no"), "\n";
    } elsif (/^(.+?)\s+([\d.]+) x for 10 x the records\s+target <= ([\d.]+) x\s+(met|MISSED)$/) {
        print join("\t", "$1 (time ratio)", "$2 x", "10 x the records", "at most $3 x", $4 eq "met" ? "yes" : "no"), "\n";
    }' <<<"$report")
[ -n "$rows" ] || { echo "the history benchmark said: $report" >&2; exit 1; }
echo "$rows"
