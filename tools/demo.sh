#!/usr/bin/env bash
# Sets up what is missing, builds the demo host and runs it under Wine: on the display when DISPLAY is
# set, otherwise headless, saving a PNG of its main window.
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset mingw
cmake --build build -j"$(nproc)" --target vydemo
export VY_CJK_FONT=1
if [ -n "${DISPLAY:-}" ]; then
  VY_DISPLAY=$DISPLAY tools/winerun.sh build build/bin/vydemo.exe "$@"
  exit $?
fi
rm -f build/demo.bmp build/demo.png
tools/winerun.sh build build/bin/vydemo.exe --screenshot 'V:\demo.bmp' "$@"
[ -s build/demo.bmp ] || { echo "demo: no screenshot was written" >&2; exit 1; }
convert build/demo.bmp build/demo.png
echo "screenshot: $(pwd)/build/demo.png"
