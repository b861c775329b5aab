#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs the whole test suite under Wine: the 32-bit build
# first, then the 64-bit one, each in its own build folder and Wine prefix; first the lines the last commit
# and the uncommitted changes touch are checked against .clang-format. Exits non-zero on any failure.
#   --heapcheck   run every test program with Wine's full heap validation (VY_HEAPCHECK=1 does the same)
set -eu
cd "$(dirname "$0")/.."
for arg in "$@"; do
  case "$arg" in
    --heapcheck) export VY_HEAPCHECK=1 ;;
    *) echo "usage: tools/test.sh [--heapcheck]" >&2; exit 2 ;;
  esac
done
bash tools/setup.sh
status=0
echo "== format"
bash tools/formatcheck.sh || status=1
for preset in mingw mingw64; do
  echo "== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j"$(nproc)"
  ctest --preset "$preset" -j"$(nproc)" || status=1
done
exit $status
