#!/usr/bin/env bash
# Compiles the product's code for 64-bit Windows, warnings as errors, and links nothing: a
# pointer or handle kept in a 32-bit integer is a warning there. The program ships 32-bit.
#   compile-x86_64.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1
build=$2
cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-x86_64.cmake" -DQUELLAR_WERROR=ON >/dev/null
cmake --build "$build" -j2
