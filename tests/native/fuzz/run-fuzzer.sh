#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time from its seed corpus; fails on any crash,
# sanitizer report or hang. Skipped (exit 0 with a note) where the target was not built,
# as on a host without clang.
#   run-fuzzer.sh TARGET SECONDS SEED_DIR
set -euo pipefail
target=$1 seconds=$2 seeds=$3
if [ ! -x "$target" ]; then
    echo "fuzz target $target not built (needs clang): skipped"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -d "$seeds" ] && cp -r "$seeds/." "$work/"
cd "$work"
"$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 "$work" 2>&1 | tail -n 15
