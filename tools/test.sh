#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs the whole test suite under Wine.
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset mingw
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
