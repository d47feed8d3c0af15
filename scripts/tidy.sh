#!/usr/bin/env bash
# clang-tidy (the checks in .clang-tidy) over src/, on the compile commands of
# a configured build folder. Fails on any finding.
# Usage: tidy.sh BUILD-FOLDER [FILE.cpp...]   (default: every .cpp under src/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tidy.sh BUILD-FOLDER [FILE.cpp...]}
shift
files=("$@")
if ((${#files[@]} == 0)); then mapfile -t files < <(find src -name '*.cpp' | sort); fi
# One clang-tidy per file, as many at a time as there are processors; the
# "N warnings generated" lines count the suppressed ones from system headers.
set +e
printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -I{} clang-tidy -p "$build" --quiet {} 2>&1 |
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$'
status=("${PIPESTATUS[@]}")
set -e
# xargs exits non-zero when a clang-tidy found something.
if ((status[1] != 0)); then echo "clang-tidy found problems (above)" >&2; exit 1; fi
echo "clang-tidy: ${#files[@]} files clean"
