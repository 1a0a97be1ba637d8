#!/bin/sh
# Every C++ source file in the repository as .clang-format lays it out; names the files that differ.
# `tools/check-format.sh --fix` rewrites them in place.
set -e
cd "$(dirname "$0")/.."
FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$FORMAT" ]; then
  echo "clang-format is not installed (tools/install-deps.sh installs it)" >&2
  exit 1
fi
if [ "$1" = "--fix" ]; then
  git ls-files '*.cpp' '*.h' | xargs "$FORMAT" -i
  exit 0
fi
# One run over every file; it names each line that would change.
if git ls-files '*.cpp' '*.h' | xargs "$FORMAT" --dry-run --Werror; then
  echo "every source file is formatted"
else
  echo "run tools/check-format.sh --fix to format them" >&2
  exit 1
fi
