#!/usr/bin/env bash
# Checks the lines a change touches against .clang-format: those of the last commit (against its parent)
# and those not yet committed, in C++ sources and headers. Exits non-zero and prints the difference when
# clang-format would change one. A clone without the parent commit (a shallow one) checks the uncommitted
# lines alone, and so does a merge commit.
set -eu
cd "$(dirname "$0")/.."
FORMAT=clang-format-14
command -v "$FORMAT" >/dev/null || { echo "formatcheck: $FORMAT missing (tools/setup.sh installs it)" >&2; exit 2; }
git rev-parse --git-dir >/dev/null 2>&1 || { echo "formatcheck: not a git work tree, nothing to check"; exit 0; }

# A merge commit brings in the lines of a whole branch, checked where they were written: only the
# uncommitted lines count then, as they do in a clone without the parent.
base=HEAD
parents=$(git rev-list --parents -n 1 HEAD | wc -w)
if [ "$parents" -eq 2 ] && git rev-parse --verify --quiet HEAD~1 >/dev/null; then
  base=HEAD~1
fi
files=$(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h')
if [ -z "$files" ]; then
  echo "formatcheck: no C++ lines changed since $base"
  exit 0
fi
# git-clang-format compares the work tree with base, so committed and uncommitted lines count alike.
out=$(git-clang-format-14 --binary "$(command -v "$FORMAT")" --diff "$base" -- $files) || true
case "$out" in
  ""|"no modified files to format"|"clang-format did not modify any files")
    echo "formatcheck: changed lines follow .clang-format"
    exit 0 ;;
esac
echo "$out"
echo "formatcheck: the lines above differ from .clang-format (fix with: git clang-format-14 $base)" >&2
exit 1
