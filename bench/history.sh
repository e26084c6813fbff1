#!/usr/bin/env bash
# History load and save, and the largest Bulk Smoke batch: the history benchmark exe
# (tests/bench/history_bench.cpp, also run alone by scripts/bench-history.sh), which prints
# its rows ready for the table.
set -euo pipefail
. "$QUELLAR_ROOT/bench/lib/bench-lib.sh"
exe_rows history_bench "${QUELLAR_BENCH_HISTORY_RUNS:-5}"
