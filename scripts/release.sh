#!/usr/bin/env bash
# Builds the release Quellar.exe from this tree, packs it with the users' guide (README.txt) and
# the licence into dist/Quellar-<version>-win32.zip, and builds the per-user setup
# dist/Quellar-<version>-setup.exe (scripts/make-setup.sh). Run it twice from one commit and
# both are the same.
#   scripts/release.sh [BUILD_DIR]      (default build-dist)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
root=$PWD
build=${1:-build-dist}

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=MinSizeRel \
      -DQUELLAR_TESTS=OFF -DQUELLAR_BENCH=OFF -DQUELLAR_WERROR=ON >/dev/null
cmake --build "$build" --target Quellar -j"$(nproc)"

# 1.2.7.0 in the version block is "1.27" to the user.
version=$(sed -n 's/^project(Quellar VERSION \([0-9]*\)\.\([0-9]*\)\.\([0-9]*\).*/\1.\2\3/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version found in CMakeLists.txt" >&2; exit 1; }
zip_name=Quellar-$version-win32.zip

# The files get one fixed time (the commit's, when there is one) and a fixed order, and zip
# stores no owner or extra fields, so the archive depends on their contents alone.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$build/bin/Quellar.exe" README.txt LICENCE.txt "$stage/"
stamp=$(git log -1 --format=%ct 2>/dev/null || echo 315532800)
touch -d "@$stamp" "$stage"/*
mkdir -p dist
rm -f "dist/$zip_name"
(cd "$stage" && TZ=UTC zip -X -q "$root/dist/$zip_name" Quellar.exe README.txt LICENCE.txt)
setup_name=Quellar-$version-setup.exe
SOURCE_DATE_EPOCH=$stamp scripts/make-setup.sh "$build/bin/Quellar.exe" "$build/generated/Quellar.ico" "dist/$setup_name"

echo "dist/$zip_name"
unzip -l "dist/$zip_name" | sed -n '4,6p'
echo "dist/$setup_name"
sha256sum "dist/$zip_name" "dist/$setup_name"
