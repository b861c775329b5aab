#!/usr/bin/env bash
# Runs a Windows program of a build folder under Wine, in a private prefix of that build folder.
#   winerun.sh [BUILD_DIR] PROGRAM.exe [ARGS...]   run PROGRAM; its exit code is passed through
#   winerun.sh BUILD_DIR --start                   create the prefix, start Xvfb and a persistent wineserver
#   winerun.sh BUILD_DIR --stop                    stop them
# The prefix has no Z: drive and its home folders live inside the build folder, so programs see nothing of
# the host's files but the build folder itself, which is drive V:.
set -u

find_build_dir() {
  local dir
  dir=$(cd "$(dirname "$1")" && pwd)
  while [ "$dir" != "/" ]; do
    [ -f "$dir/CMakeCache.txt" ] && { echo "$dir"; return 0; }
    dir=$(dirname "$dir")
  done
  return 1
}

if [ $# -ge 1 ] && [ -d "$1" ]; then
  BUILD=$(cd "$1" && pwd); shift
else
  BUILD=$(find_build_dir "${1:-.}") || { echo "winerun: no build folder above ${1:-.}" >&2; exit 2; }
fi

STATE=$BUILD/wine
export WINEPREFIX=$STATE/prefix
# The machine a program's PE header names: 8664 for x86_64, 014c for i686.
pe_machine() {
  local offset
  offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ') || return 1
  [ -n "$offset" ] && od -An -tx2 -j$((offset + 4)) -N2 "$1" 2>/dev/null | tr -d ' '
}

# A 64-bit build folder gets a 64-bit prefix of its own: vyclass's configure step writes which; in a
# host's own build folder the first program run decides, and the folder keeps that choice.
WINEARCH=$(cat "$BUILD/vy-winearch.txt" 2>/dev/null)
if [ -z "$WINEARCH" ]; then
  WINEARCH=win32
  case "${1:-}" in
    --*|"") ;;
    *) [ "$(pe_machine "$1")" = 8664 ] && WINEARCH=win64
       echo "$WINEARCH" >"$BUILD/vy-winearch.txt" ;;
  esac
fi
export WINEARCH
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
export HOME=$STATE/home
export XDG_DATA_HOME=$STATE/xdg-data
export XDG_CONFIG_HOME=$STATE/xdg-config
export XDG_CACHE_HOME=$STATE/xdg-cache
unset WINESERVER
mkdir -p "$STATE" "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"

PREFIX_VERSION=3

# Without a window manager, Wine waits 2 s for every hidden window to be withdrawn: unmanaged windows
# are not waited for. No sound driver either: a message box's beep would look for one.
configure_prefix() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$STATE/wineboot.log" 2>&1 &&
  wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d '' /f >>"$STATE/wineboot.log" 2>&1 &&
  link_cjk_font
}

# Wine's dialog fonts have no Chinese or Japanese glyphs: link them to a CJK font that has Latin ones too.
# Wine writes its own links again whenever the ANSI code page changes (as in the code-page test run), so a
# program that shows such texts asks for the links again with VY_CJK_FONT=1.
link_cjk_font() {
  local face
  for face in "Tahoma" "MS Shell Dlg" "Microsoft Sans Serif"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
      /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >>"$STATE/wineboot.log" 2>&1 || return 1
  done
}

ensure_prefix() {
  [ "$(cat "$WINEPREFIX/.vy-ready" 2>/dev/null)" = $PREFIX_VERSION ] && return 0
  (
    flock 9
    [ "$(cat "$WINEPREFIX/.vy-ready" 2>/dev/null)" = $PREFIX_VERSION ] && exit 0
    if [ ! -f "$WINEPREFIX/.vy-ready" ]; then
      rm -rf "$WINEPREFIX"
      DISPLAY= wineboot -i >"$STATE/wineboot.log" 2>&1
    fi
    (cd "$STATE" && DISPLAY= configure_prefix) || exit 1
    wineserver -w
    rm -f "$WINEPREFIX/dosdevices/z:"
    ln -sfn "$BUILD" "$WINEPREFIX/dosdevices/v:"
    # Shell folders that point out of the prefix become plain folders inside it.
    find "$WINEPREFIX/drive_c/users" -maxdepth 2 -type l -exec sh -c 'rm -f "$1" && mkdir -p "$1"' _ {} \;
    echo $PREFIX_VERSION >"$WINEPREFIX/.vy-ready"
  ) 9>"$STATE/prefix.lock"
}

# VY_HEAPCHECK=1: every heap call validates the whole process heap (the session manager's global flag
# FLG_HEAP_VALIDATE_ALL), which finds a 1-byte overrun at the next call; without it the flag is removed.
# The suite's probe of the check always runs with it.
HEAP_VALIDATE_ALL=0x80
configure_heapcheck() {
  local key='HKLM\System\CurrentControlSet\Control\Session Manager'
  local probe='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Image File Execution Options\vy_heapprobe.exe'
  wine reg add "$probe" /v GlobalFlag /t REG_DWORD /d $HEAP_VALIDATE_ALL /f >>"$STATE/wineserver.log" 2>&1
  if [ "${VY_HEAPCHECK:-}" = 1 ]; then
    wine reg add "$key" /v GlobalFlag /t REG_DWORD /d $HEAP_VALIDATE_ALL /f >>"$STATE/wineserver.log" 2>&1
  else
    wine reg delete "$key" /v GlobalFlag /f >>"$STATE/wineserver.log" 2>&1 || true
  fi
}

xvfb_alive() {
  [ -f "$STATE/xvfb.pid" ] && kill -0 "$(cat "$STATE/xvfb.pid")" 2>/dev/null
}

start_xvfb() {
  xvfb_alive && return 0
  rm -f "$STATE/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp </dev/null >"$STATE/xvfb.log" 2>&1 3>"$STATE/display.fd" &
  echo $! >"$STATE/xvfb.pid"
  local i
  for i in $(seq 1 100); do
    [ -s "$STATE/display.fd" ] && break
    sleep 0.1
  done
  [ -s "$STATE/display.fd" ] || { echo "winerun: Xvfb did not start" >&2; return 1; }
  echo ":$(tr -d '\n' <"$STATE/display.fd")" >"$STATE/display"
}

stop_all() {
  wineserver -k 2>/dev/null
  if xvfb_alive; then kill "$(cat "$STATE/xvfb.pid")" 2>/dev/null; fi
  rm -f "$STATE/xvfb.pid" "$STATE/display" "$STATE/display.fd"
  return 0
}

case "${1:-}" in
  --start)
    ensure_prefix || exit 1
    start_xvfb || exit 1
    # Daemons must not hold the caller's output open (ctest waits for it to close): the server and the
    # services that the first program would start come up here, detached from it.
    export DISPLAY=$(cat "$STATE/display")
    wineserver -p </dev/null >>"$STATE/wineserver.log" 2>&1
    wineboot </dev/null >>"$STATE/wineserver.log" 2>&1
    configure_heapcheck </dev/null
    exit 0 ;;
  --stop)
    stop_all
    exit 0 ;;
  "")
    echo "usage: winerun.sh [BUILD_DIR] PROGRAM.exe [ARGS...] | BUILD_DIR --start | --stop" >&2
    exit 2 ;;
esac

PROGRAM=$(cd "$(dirname "$1")" && pwd)/$(basename "$1"); shift
case "$PROGRAM" in
  "$BUILD"/*) ;;
  *) echo "winerun: $PROGRAM is outside the build folder $BUILD" >&2; exit 2 ;;
esac
ensure_prefix || exit 1

own_xvfb=0
if [ -n "${VY_DISPLAY:-}" ]; then
  export DISPLAY=$VY_DISPLAY
elif xvfb_alive && [ -s "$STATE/display" ]; then
  export DISPLAY=$(cat "$STATE/display")
else
  start_xvfb || exit 1
  export DISPLAY=$(cat "$STATE/display")
  own_xvfb=1
fi

if [ "${VY_CJK_FONT:-}" = 1 ]; then
  (cd "$STATE" && link_cjk_font) || echo "winerun: could not link the CJK font" >&2
fi

# VY_DPI=N: the program runs at N dots per inch (Wine reads them from the registry as each program starts),
# and the prefix is back at 96 afterwards. The suite runs these alone: every program of the prefix sees it.
set_dpi() {
  local key
  for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >>"$STATE/wineserver.log" 2>&1 || return 1
  done
}
if [ -n "${VY_DPI:-}" ]; then
  set_dpi "$VY_DPI" || echo "winerun: could not set $VY_DPI DPI" >&2
fi

dos_path="V:${PROGRAM#"$BUILD"}"
dos_path=${dos_path//\//\\}
cd "$(dirname "$PROGRAM")" || exit 2
if [ "${VY_HEAPCHECK:-}" = 1 ]; then
  # The heap reports what it found on standard error; a program that met a damaged block fails.
  heap_log=$STATE/heap-$$.log
  export VY_TIME_SCALE=${VY_TIME_SCALE:-10}
  WINEDEBUG=-all,err+heap wine "$dos_path" "$@" 2>"$heap_log"
  rc=$?
  cat "$heap_log" >&2
  if grep -q ':err:heap:' "$heap_log"; then
    echo "winerun: the heap check found a damaged block" >&2
    [ $rc = 0 ] && rc=3
  fi
  rm -f "$heap_log"
else
  wine "$dos_path" "$@"
  rc=$?
fi
[ -n "${VY_DPI:-}" ] && set_dpi 96
[ $own_xvfb = 1 ] && stop_all
exit $rc
