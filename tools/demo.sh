#!/usr/bin/env bash
# Sets up what is missing, builds the demo host and runs it under Wine: on the display when DISPLAY is
# set; otherwise headless, saving a PNG of every page of its tour (or, given flags, one PNG of the main
# window as they leave it) and printing their paths.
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
rm -f build/demo.bmp build/demo.png build/demo-*.bmp build/demo-*.png
if [ $# -gt 0 ]; then
  tools/winerun.sh build build/bin/vydemo.exe --screenshot 'V:\demo.bmp' "$@"
  [ -s build/demo.bmp ] || { echo "demo: no screenshot was written" >&2; exit 1; }
  convert build/demo.bmp build/demo.png
  echo "screenshot: $(pwd)/build/demo.png"
  exit 0
fi
tools/winerun.sh build build/bin/vydemo.exe --tour 'V:\demo'
shots=0
for page in general controls list grid files about; do
  [ -s "build/demo-$page.bmp" ] || { echo "demo: no screenshot of the $page page was written" >&2; exit 1; }
  convert "build/demo-$page.bmp" "build/demo-$page.png"
  echo "screenshot: $(pwd)/build/demo-$page.png"
  shots=$((shots + 1))
done
cp build/demo-general.png build/demo.png
echo "$shots pages; main window: $(pwd)/build/demo.png"
