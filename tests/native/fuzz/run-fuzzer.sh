#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time from its seed corpus; fails on any crash,
# sanitizer report or hang. Skipped (exit 0 with a note) where the target was not built,
# as on a host without clang. An input that fails is kept beside the target, in
# fuzz-findings/, and the run's report is shown from its first line of trouble.
#   run-fuzzer.sh TARGET SECONDS SEED_DIR
set -euo pipefail
target=$(realpath "$1") seconds=$2 seeds=$3
if [ ! -x "$target" ]; then
    echo "fuzz target $target not built (needs clang): skipped"
    exit 0
fi
findings=$(dirname "$target")/fuzz-findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
if [ -d "$seeds" ]; then cp -r "$seeds/." "$work/corpus/"; fi
cd "$work"
status=0
"$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
          -artifact_prefix="$findings/$(basename "$target")-" corpus >log 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    # The progress lines come first; the report starts at the first line that is not one.
    grep -v -E '^(#[0-9]+|INFO:|Done [0-9]+ runs)' log | head -n 60 || true
    echo "the failing input is kept in $findings"
else
    grep -E '^(Done [0-9]+ runs|stat::)' log || true
fi
exit "$status"
