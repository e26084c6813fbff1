#!/usr/bin/env bash
# Opening the Statistics window over 100,000 records until its first paint is done, beside the
# load of the same records into the real main window: the Statistics benchmark exe
# (tests/bench/statistics_bench.cpp), which prints its row ready for the table.
set -euo pipefail
. "$QUELLAR_ROOT/bench/lib/bench-lib.sh"
exe_rows statistics_bench "${QUELLAR_BENCH_STATISTICS_RUNS:-5}"
