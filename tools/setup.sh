#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, skipping what is already there.
#   --docs      also Doxygen, for the reference (tools/docs.sh)
#   --browser   also a headless browser, for screenshots of the reference (tools/docs.sh --look)
set -eu

PACKAGES="cmake make python3 locales g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix googletest
          wine wine32:i386 wine64 xvfb imagemagick
          libgcrypt-mingw-w64-dev fonts-wqy-microhei clang-14 lld-14 clang-format-14"
for arg in "$@"; do
  case "$arg" in
    --docs) PACKAGES="$PACKAGES doxygen" ;;
    --browser) PACKAGES="$PACKAGES chromium" ;;
    *) echo "usage: tools/setup.sh [--docs] [--browser]" >&2; exit 2 ;;
  esac
done

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing="" pkg
  for pkg in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing="$missing $pkg"
  done
  [ -z "$missing" ] && return 0
  echo "setup: installing$missing"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
}

# The language-file tests run once under a multibyte ANSI code page, which Wine takes from this locale.
ensure_japanese_locale() {
  locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' && return 0
  echo "setup: generating the ja_JP.UTF-8 locale"
  as_root localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
}

install_missing
ensure_japanese_locale
