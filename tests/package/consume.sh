#!/usr/bin/env bash
# Builds the small host project against this build of vyclass in one of the ways hosts take it, runs
# its programs under Wine and checks what the README promises a host build:
#   consume.sh package|subdirectory|fetch BUILD_DIR SOURCE_DIR TOOLCHAIN_FILE CXX OBJDUMP
set -eu
mode=$1 build=$2 source=$3 toolchain=$4 cxx=$5 objdump=$6
work=$build/consume/$mode
winerun=$source/tools/winerun.sh
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "consume $mode: $*" >&2
  exit 1
}

# The compiler runtime is inside the program: no runtime DLL of the compiler among its imports.
runtime_free() {
  ! "$objdump" -p "$1" | grep -iE "DLL Name: (libstdc\+\+|libgcc|libwinpthread)" || fail "$1 needs the compiler runtime"
}

if [ "$mode" = package ]; then
  cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
fi
cmake -S "$source/tests/package/host" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DVYHOST_MODE="$mode" -DVYCLASS_SOURCE="$source" \
  -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/configure.log"
cmake --build "$work/build" -j8 >"$work/build.log"
"$winerun" "$build" "$work/build/vyhost.exe"
"$winerun" "$build" "$work/build/vyhost_w.exe" wide || fail "the wWinMain host did not run"
runtime_free "$work/build/vyhost.exe"
runtime_free "$work/build/vyhost_w.exe"

if [ "$mode" = package ]; then
  # pkg-config beside a static runtime: the flags alone build the host.
  export PKG_CONFIG_LIBDIR=$work/prefix/lib/pkgconfig PKG_CONFIG_PATH=
  mkdir -p "$work/pc/lang"
  # The manifest as a host without CMake takes it: the script compiled with its folder on the include path.
  "${objdump%objdump}windres" -O coff -I "$work/prefix/share/vyclass" "$work/prefix/share/vyclass/vyclass_manifest.rc" \
    -o "$work/pc/manifest.res" || fail "the installed manifest script does not compile"
  # shellcheck disable=SC2046
  "$cxx" -o "$work/pc/vyhost.exe" "$source/tests/package/host/host.cpp" "$work/pc/manifest.res" \
    $(pkg-config --cflags vyclass) -static-libgcc -static-libstdc++ -static $(pkg-config --libs vyclass) ||
    fail "pkg-config flags do not link"
  cp "$work/prefix/bin/vyclass.dll" "$work/pc/"
  cp "$work/prefix/share/vyclass/lang/de.ini" "$work/pc/lang/"
  runtime_free "$work/pc/vyhost.exe"
  "$winerun" "$build" "$work/pc/vyhost.exe"
  # The host's own build folder as the Wine runner's: the program's machine chooses the prefix.
  "$winerun" "$work/build" "$work/build/vyhost.exe" || fail "the runner did not run the host in its own folder"
else
  # Installing the host installs vyclass.dll beside its programs and nothing else of vyclass.
  cmake --install "$work/build" --prefix "$work/installed" >"$work/hostinstall.log"
  [ -f "$work/installed/bin/vyclass.dll" ] || fail "vyclass.dll is not installed with the host"
  for part in include lib share; do
    [ ! -e "$work/installed/$part" ] || fail "installing the host installed vyclass's $part/"
  done
  "$winerun" "$build" "$work/installed/bin/vyhost.exe"
fi
