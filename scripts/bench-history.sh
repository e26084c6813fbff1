#!/usr/bin/env bash
# The history benchmark: builds Quellar and tests/bench/history_bench.cpp, then, in a throw-away
# Wine session under Xvfb, loads histories of 10,000 and 100,000 records into the real main
# window, saves 100,000 records made in the run, and records the largest Bulk Smoke batch, and
# prints each figure beside its floor from the same run (reading and parsing the same file with
# no window; writing the same bytes bare; the Bulk Smoke dialog with a count of 0) and the
# targets: load within 3 x its floor, 10 x the records within 10 x the load's time, save within
# 2 x its floor, the batch under 100 ms. Exits with 1 when a target is missed.
#   scripts/bench-history.sh [BUILD_DIR [RUNS]]      (default build-bench-history, 5 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${1:-build-bench-history}
runs=${2:-5}

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DQUELLAR_TESTS=ON \
      -DQUELLAR_NATIVE_TESTS=OFF -DQUELLAR_WERROR=ON >/dev/null
cmake --build "$build" --target history_bench standin -j"$(nproc)" >/dev/null

session=$(realpath "$build")/history-bench-session
standin=$(find "$(realpath "$build")" -name standin.exe -path '*/bin/*' | head -1)
tests/harness/session.sh start "$session" "$standin"
trap 'tests/harness/session.sh stop "$session"' EXIT
bench=$(find "$(realpath "$build")" -name history_bench.exe -path '*/bin/*' | head -1)
tests/harness/wine-run.sh "$session" "$bench" "$runs"
