#!/usr/bin/env bash
# Builds and runs benchmarks under Wine: bench.sh [NAME...] (default: every bench/*_bench.cpp).
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset mingw >/dev/null
names=("$@")
if [ ${#names[@]} = 0 ]; then
  for source in bench/*_bench.cpp; do
    name=$(basename "$source" _bench.cpp)
    names+=("$name")
  done
fi
for name in "${names[@]}"; do
  cmake --build build -j"$(nproc)" --target "bench_$name" >/dev/null
  echo "== bench_$name"
  tools/winerun.sh build "build/bin/bench_$name.exe"
done
