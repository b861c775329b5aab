#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, skipping what is already there.
set -eu

PACKAGES="cmake make python3 g++-mingw-w64-i686 googletest wine wine32:i386 xvfb imagemagick
          libgcrypt-mingw-w64-dev"

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

missing=""
for pkg in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing="$missing $pkg"
done
[ -z "$missing" ] && exit 0

echo "setup: installing$missing"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
