#!/usr/bin/env bash
# Builds Quellar.exe twice, from two copies of the source tree at different paths into two
# build folders, and checks that the two executables are byte-identical and carry no time stamp;
# then builds the setup from each of them and checks that the two setups are byte-identical.
#   reproducible.sh SOURCE_DIR WORK_DIR
set -euo pipefail

source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# Different path lengths as well as names, so that an embedded path would also move code.
trees=("$work/a" "$work/second-copy-of-the-tree")
build_one() {
    local tree=$1
    mkdir -p "$tree/src"
    cp -a "$source_dir/CMakeLists.txt" "$source_dir/cmake" "$source_dir/src" "$tree/src/"
    cmake -S "$tree/src" -B "$tree/build" -DCMAKE_TOOLCHAIN_FILE="$tree/src/cmake/mingw-i686.cmake" \
          -DQUELLAR_TESTS=OFF -DQUELLAR_BENCH=OFF >"$tree/log" 2>&1 &&
        cmake --build "$tree/build" --target Quellar -j4 >>"$tree/log" 2>&1 ||
        { cat "$tree/log" >&2; return 1; }
}

# The two builds run at the same time to keep the test short; the time stamp check below
# covers what two builds in the same second could not show.
pids=()
for tree in "${trees[@]}"; do
    build_one "$tree" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid"
done

first=${trees[0]}/build/bin/Quellar.exe
second=${trees[1]}/build/bin/Quellar.exe
status=0
if ! cmp -s "$first" "$second"; then
    echo "FAIL: the two builds differ ($(cmp -l "$first" "$second" | wc -l) bytes)" >&2
    diff <(i686-w64-mingw32-objdump -x "$first") <(i686-w64-mingw32-objdump -x "$second") | head -40 >&2
    status=1
fi

# The PE header's time stamp and the resource directory's must both be zero.
u32() { od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '; }
pe=$(u32 "$first" 60)
stamp=$(u32 "$first" $((pe + 8)))
if [ "$stamp" != 0 ]; then
    echo "FAIL: the PE header carries the time stamp $stamp" >&2
    status=1
fi
times=$(i686-w64-mingw32-objdump -p "$first" | grep -o 'Time: [0-9a-f]*' | sort -u)
if [ "$times" != "Time: 00000000" ]; then
    echo "FAIL: the resource directory carries time stamps: $times" >&2
    status=1
fi
# The setup, built from each exe in turn (each in a staging folder of its own, a moment apart).
for i in 0 1; do
    "$source_dir/scripts/make-setup.sh" "${trees[$i]}/build/bin/Quellar.exe" \
        "${trees[$i]}/build/generated/Quellar.ico" "$work/setup-$i.exe" || { status=1; continue; }
    sleep 1
done
if ! cmp -s "$work/setup-0.exe" "$work/setup-1.exe"; then
    echo "FAIL: the two setups differ" >&2
    status=1
fi
exit $status
