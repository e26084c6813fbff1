# Helpers for the benchmark scripts bench/*.sh, which scripts/bench.sh runs in turn.
#
# What a benchmark script gets, in its environment:
#   QUELLAR_ROOT           the source tree
#   QUELLAR_BENCH_BUILD    the release build: Quellar.exe in bin/, the bench programs in bench/bin/
#   QUELLAR_BENCH_SESSION  a ready Wine session; run an exe with: wine_run EXE [ARGS...]
# What it gives back: one table row per figure on standard output, through `row`; anything
# else it has to say goes to standard error. A script that fails fails the benchmark.

# row FIGURE QUELLAR FLOOR TARGET MET   (MET: "yes" or "no", whether Quellar meets TARGET)
row() {
    printf '%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$5"
}

# The Windows form of a Unix path, through Wine's Z: drive (no Wine process needed).
windows_path() {
    local path
    path=$(realpath "$1")
    printf 'Z:%s' "${path//\//\\}"
}

wine_run() {
    "$QUELLAR_ROOT/tests/harness/wine-run.sh" "$QUELLAR_BENCH_SESSION" "$@"
}

# The Linux process that runs EXE_NAME somewhere below the process PID, waiting for it.
wine_process_of() {
    local top=$1 name=$2 pid
    for _ in $(seq 100); do
        for pid in $(descendants "$top"); do
            if [ "$(cat /proc/"$pid"/comm 2>/dev/null)" = "${name:0:15}" ]; then
                echo "$pid"
                return 0
            fi
        done
        sleep 0.1
    done
    echo "no $name process below $top" >&2
    return 1
}

descendants() {
    local child
    for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        echo "$child"
        descendants "$child"
    done
}

# Compares two numbers with awk: is_at_most A B  (A <= B)
is_at_most() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'
}

# exe_rows NAME RUNS: runs the bench program NAME.exe from the build with RUNS, and passes on
# the table rows that it prints itself. Such a program exits with 1 when a target is missed,
# which its rows say; only a report without rows fails.
exe_rows() {
    local name=$1 runs=$2 exe report rows
    exe=$(find "$QUELLAR_BENCH_BUILD" -name "$name.exe" -path '*/bin/*' | head -1)
    [ -n "$exe" ] || { echo "$name.exe was not built" >&2; return 1; }
    report=$(wine_run "$exe" "$runs") || true
    rows=$(tr -d '\r' <<<"$report" | grep -P '^[^\t]+(\t[^\t]+){4}$') || true
    [ -n "$rows" ] || { echo "$name said: $report" >&2; return 1; }
    echo "$rows"
}
