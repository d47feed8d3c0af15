#!/usr/bin/env bash
# Formats the C++ sources with the project's .clang-format; --check only tells
# which files differ from it (and fails), changing nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == --check ]]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
