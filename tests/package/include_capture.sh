#!/usr/bin/env bash
# A host's own headers named like the library's (core/object.h, window/wnd.h, ...) earlier on the include
# path must never be taken by the library's headers or sources:
#   include_capture.sh SOURCE_DIR WORK_DIR CXX [FLAGS...]
set -eu
source=$1 work=$2; shift 2
folders="core containers threads system window controls shell grid com"
decoy=$work/include_capture
rm -rf "$decoy"
for folder in $folders; do
  for header in "$source/$folder"/*.h; do
    [ -e "$header" ] || continue
    mkdir -p "$decoy/$folder"
    echo "#error \"a host header was taken for $folder/$(basename "$header")\"" >"$decoy/$folder/$(basename "$header")"
  done
done
echo '#include "vyclass.h"' >"$decoy/host.cpp"
"$@" -fsyntax-only -I"$decoy" -I"$source" -I"$work/include" "$decoy/host.cpp"

# The sources include the library's files by paths relative to themselves, so a subproject build is safe too.
status=0
for folder in $folders; do
  # Internal headers (not installed) live in each folder's internal/ and follow the same rule.
  files=("$source/$folder"/*.h "$source/$folder"/*.cpp)
  [ -d "$source/$folder/internal" ] && files+=("$source/$folder"/internal/*.h)
  if grep -nE "^\s*#\s*include\s+\"($(echo $folders | tr ' ' '|'))/" "${files[@]}"; then
    status=1
  fi
done
[ $status = 0 ] || echo "include_capture: the lines above include a library file through the include path" >&2
exit $status
