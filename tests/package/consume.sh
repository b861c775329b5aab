#!/usr/bin/env bash
# Builds the small host project against this build of vyclass in one of the ways hosts take it, then
# runs the host under Wine:  consume.sh package|subdirectory|fetch BUILD_DIR SOURCE_DIR TOOLCHAIN_FILE
set -eu
mode=$1 build=$2 source=$3 toolchain=$4
work=$build/consume/$mode
rm -rf "$work"
mkdir -p "$work"
if [ "$mode" = package ]; then
  cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
fi
cmake -S "$source/tests/package/host" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DVYHOST_MODE="$mode" -DVYCLASS_SOURCE="$source" \
  -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/configure.log"
cmake --build "$work/build" -j8 >"$work/build.log"
"$source/tools/winerun.sh" "$build" "$work/build/vyhost.exe"
