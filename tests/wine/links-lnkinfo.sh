#!/usr/bin/env bash
# Has the Links dialog make a shortcut, then reads it back with lnkinfo, a shortcut parser
# that is not Quellar's own, and checks its target, working directory, icon and description.
#   links-lnkinfo.sh WINE_RUN SESSION_DIR WINE_LINKS_EXE
set -euo pipefail
run=$1 session=$2 exe=$3
command -v lnkinfo >/dev/null || { echo "lnkinfo is missing (Debian package liblnk-utils)" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QUELLAR_LNKINFO_DIR=$out "$run" "$session" "$exe" --gtest_filter=LinksTest.ShortcutForAnotherReader
[ -f "$out/Quellar.lnk" ] || { echo "no shortcut was made" >&2; exit 1; }

# expected.txt: the module path, its folder, the product title, one a line.
mapfile -t want < <(tr -d '\r' <"$out/expected.txt")
lnkinfo "$out/Quellar.lnk" >"$out/lnkinfo.txt"

field() { # the value of one "<name> : <value>" line of lnkinfo's link information
    grep -P "^\t$1\t+: " "$out/lnkinfo.txt" | head -n 1 | sed 's/^[^:]*: //'
}
failed=0
check() {
    local got
    got=$(field "$1")
    if [ "$got" != "$2" ]; then
        echo "$1: got '$got', want '$2'" >&2
        failed=1
    else
        echo "$1: $got"
    fi
}
check "Local path" "${want[0]}"
check "Working directory" "${want[1]}"
check "Icon location" "${want[0]}"
check "Icon index" "0"
check "Description" "${want[2]}"
[ $failed -eq 0 ] || { cat "$out/lnkinfo.txt" >&2; exit 1; }
