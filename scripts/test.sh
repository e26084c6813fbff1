#!/usr/bin/env bash
# Installs whatever is missing, builds Quellar and its tests, and runs every test tier
# (native rules with sanitizers and fuzzers, in-process Wine tests, end-to-end Wine tests).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DQUELLAR_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" "$@"
