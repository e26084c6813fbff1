#!/usr/bin/env bash
# Builds Quellar's per-user setup exe with NSIS (installer/Quellar.nsi) from a built
# Quellar.exe and its icon, with README.txt and LICENCE.txt from the tree and the wizard's
# picture drawn from the icon's drawing (installer/wizard-picture.sh). The packed files get
# one fixed time (SOURCE_DATE_EPOCH, else the commit's), which the setup stores, so two builds
# from one commit are byte-identical.
#   scripts/make-setup.sh QUELLAR_EXE QUELLAR_ICO OUTFILE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$1 icon=$2 out=$3
command -v makensis >/dev/null || { echo "makensis is missing (Debian package nsis; scripts/install-deps.sh)" >&2; exit 1; }

# 1.2.7.0 in the version block is "1.27" to the user.
quad=$(sed -n 's/^project(Quellar VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
version=$(echo "$quad" | sed -n 's/^\([0-9]*\)\.\([0-9]*\)\.\([0-9]*\).*/\1.\2\3/p')
[ -n "$version" ] || { echo "no version found in CMakeLists.txt" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$exe" "$stage/Quellar.exe"
cp "$icon" "$stage/Quellar.ico"
cp "$root/README.txt" "$root/LICENCE.txt" "$stage/"
"$root/installer/wizard-picture.sh" "$root/src/res/icon/app-icon.svg" "$stage/wizard.bmp"
stamp=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}
touch -d "@$stamp" "$stage"/*

mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
makensis -V2 -WX -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION_QUAD="$quad" -DTITLE="Quellar v$version" \
         -DSTAGE="$stage" -DOUTFILE="$out" "$root/installer/Quellar.nsi" >/dev/null
