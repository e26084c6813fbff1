#!/usr/bin/env bash
# The history benchmark: builds Quellar and tests/bench/history_bench.cpp, then, in a throw-away
# Wine session under Xvfb, loads and saves histories of 10,000 and 100,000 records through the
# real main window's list and prints each figure beside its floor from the same run (the
# cheapest fill of the same list with the same rows; reading the rows back) and the targets:
# load within 3 x its floor, save within 2 x its floor, 10 x the records within 15 x the time.
# Exits with 1 when a target is missed.
#   scripts/bench-history.sh [BUILD_DIR [RUNS]]      (default build-bench-history, 3 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${1:-build-bench-history}
runs=${2:-3}

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DQUELLAR_TESTS=ON \
      -DQUELLAR_NATIVE_TESTS=OFF -DQUELLAR_WERROR=ON >/dev/null
cmake --build "$build" --target history_bench standin -j"$(nproc)" >/dev/null

session=$(realpath "$build")/history-bench-session
standin=$(find "$(realpath "$build")" -name standin.exe -path '*/bin/*' | head -1)
tests/harness/session.sh start "$session" "$standin"
trap 'tests/harness/session.sh stop "$session"' EXIT
bench=$(find "$(realpath "$build")" -name history_bench.exe -path '*/bin/*' | head -1)
tests/harness/wine-run.sh "$session" "$bench" "$runs"
