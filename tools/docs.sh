#!/usr/bin/env bash
# Builds the API reference from the public headers into build/docs/ and prints the path of its index
# page. Sets up what is missing (Doxygen too), checks that every public declaration has its comment,
# saves screenshots of the demo's pages for the subsystem pages, and fails on any Doxygen warning.
#   --look   also save screenshots of the index page and two subsystem pages (build/docs/look/)
set -eu
cd "$(dirname "$0")/.."
look=0
for arg in "$@"; do
  case "$arg" in
    --look) look=1 ;;
    *) echo "usage: tools/docs.sh [--look]" >&2; exit 2 ;;
  esac
done
if [ $look = 1 ]; then bash tools/setup.sh --docs --browser; else bash tools/setup.sh --docs; fi

python3 tools/doccomments.py check

out=$(pwd)/build/docs
rm -rf "$out"
mkdir -p "$out/shots"

# The demo's pages, from its headless mode: the tour saves every page, single runs the rest.
cmake --preset mingw >/dev/null
cmake --build build -j"$(nproc)" --target vydemo
export VY_CJK_FONT=1
to_png() {
  [ -s "build/docshot-$1.bmp" ] || { echo "docs: the demo wrote no screenshot of $1" >&2; exit 1; }
  convert "build/docshot-$1.bmp" "$out/shots/$1.png"
  rm -f "build/docshot-$1.bmp"
}
shot() {
  local name=$1; shift
  rm -f "build/docshot-$name.bmp"
  tools/winerun.sh build build/bin/vydemo.exe --screenshot "V:\\docshot-$name.bmp" "$@"
  to_png "$name"
}
rm -f build/docshot-*.bmp
tools/winerun.sh build build/bin/vydemo.exe --tour 'V:\docshot'
for page in general controls list grid files about; do to_png "$page"; done
shot dialog --dialog
shot german --switch de
shot textcontrols --textcontrols

inputs="vyclass.h $(sed -n 's/^#include "\(.*\)".*/\1/p' vyclass.h | tr '\n' ' ') $(ls docs/*.dox | tr '\n' ' ')"
version=$(sed -n 's/^project(vyclass VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
VY_DOC_INPUT=$inputs VY_DOC_OUT=$out VY_VERSION=$version doxygen docs/Doxyfile
if [ -s "$out/warnings.log" ]; then
  cat "$out/warnings.log" >&2
  echo "docs: Doxygen warned; the reference is not complete" >&2
  exit 1
fi

if [ $look = 1 ]; then
  mkdir -p "$out/look"
  for page in index page_window page_grid; do
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1280,1100 --virtual-time-budget=5000 \
      --screenshot="$out/look/$page.png" "file://$out/html/$page.html" 2>/dev/null
    echo "look: $out/look/$page.png"
  done
fi
echo "reference: $out/html/index.html"
