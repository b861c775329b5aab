#!/usr/bin/env bash
# Compiles the umbrella header alone, warnings as errors, under each Windows-header setting a host may
# choose, then the host-side compile checks (tests/*/compile/*.cpp):
#   header_matrix.sh SOURCE_DIR STD COMPILER [FLAG...]
set -u
source=$1 std=$2
shift 2
# STRICT is windows.h's default; the trimmed headers and the missing min/max come on top of either.
settings=("-DSTRICT" "-DNO_STRICT" "-DSTRICT -DWIN32_LEAN_AND_MEAN -DNOMINMAX"
          "-DNO_STRICT -DWIN32_LEAN_AND_MEAN -DNOMINMAX")
status=0
for setting in "${settings[@]}"; do
  # shellcheck disable=SC2086
  if ! "$@" -std="$std" $setting -fsyntax-only -Wall -Wextra -pedantic -Werror -x c++ -I"$source" \
      "$source/vyclass.h"; then
    echo "header_matrix: $std $setting fails"
    status=1
  fi
done
for check in "$source"/tests/*/compile/*.cpp; do
  if ! "$@" -std="$std" -fsyntax-only -Wall -Wextra -pedantic-errors -Werror -I"$source" "$check"; then
    echo "header_matrix: $std $check fails"
    status=1
  fi
done
exit $status
