#!/usr/bin/env bash
# Builds the release Quellar.exe and the bench programs, then runs every benchmark in bench/
# (each bench/*.sh, in name order) in one Wine session under Xvfb and prints one table: each
# figure of Quellar beside its floor measured in the same run, the target, and whether it is met.
# Exits with 1 when a target is missed or a benchmark fails. Takes about two minutes.
#   scripts/bench.sh [BUILD_DIR]        (default build-bench)
# QUELLAR_BENCH_IDLE_SECONDS (60), QUELLAR_BENCH_STARTUP_RUNS (15), QUELLAR_BENCH_HISTORY_RUNS (5),
# QUELLAR_BENCH_APPEND_RUNS (301) and QUELLAR_BENCH_QUIT_RUNS (9) shorten or lengthen the runs.
# A new benchmark is a bench/NAME.sh that prints its rows through `row` (bench/lib/bench-lib.sh);
# programs it needs go in bench/CMakeLists.txt as dependencies of bench_programs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QUELLAR_ROOT=$PWD
build=${1:-build-bench}
mkdir -p "$build"
export QUELLAR_BENCH_BUILD
QUELLAR_BENCH_BUILD=$(realpath "$build")

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=MinSizeRel \
      -DQUELLAR_TESTS=ON -DQUELLAR_NATIVE_TESTS=OFF -DQUELLAR_WERROR=ON >/dev/null
cmake --build "$build" --target Quellar standin bench_programs -j"$(nproc)" >/dev/null

export QUELLAR_BENCH_SESSION=$QUELLAR_BENCH_BUILD/bench-session
tests/harness/session.sh start "$QUELLAR_BENCH_SESSION" "$(find "$build" -name standin.exe -path '*/bin/*' | head -1)"
rows=$(mktemp)
trap 'rm -f "$rows"; tests/harness/session.sh stop "$QUELLAR_BENCH_SESSION"' EXIT
failed=0
for bench in bench/*.sh; do
    echo "running $bench" >&2
    if ! "$bench" >>"$rows"; then
        echo "FAILED: $bench" >&2
        failed=1
    fi
done

echo
awk -F'\t' '
    { for (i = 1; i <= 5; ++i) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
    END {
        split("figure|Quellar|floor|target|met", head, "|")
        for (i = 1; i <= 5; ++i) if (length(head[i]) > w[i]) w[i] = length(head[i])
        line = ""
        for (i = 1; i <= 5; ++i) line = line sprintf("| %-" w[i] "s ", head[i])
        print line "|"
        line = ""
        for (i = 1; i <= 5; ++i) { dash = sprintf("%" w[i] + 2 "s", ""); gsub(/ /, "-", dash); line = line "|" dash }
        print line "|"
        for (r = 1; r <= NR; ++r) {
            line = ""
            for (i = 1; i <= 5; ++i) line = line sprintf("| %-" w[i] "s ", cell[r, i])
            print line "|"
        }
    }' "$rows"

if awk -F'\t' '$5 == "no" { missed = 1 } END { exit !missed }' "$rows"; then
    failed=1
fi
exit $failed
