#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs the whole test suite under Wine: the 32-bit build
# first, then the 64-bit one, each in its own build folder and Wine prefix. Exits non-zero on any failure.
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
status=0
for preset in mingw mingw64; do
  echo "== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j"$(nproc)"
  ctest --preset "$preset" -j"$(nproc)" || status=1
done
exit $status
