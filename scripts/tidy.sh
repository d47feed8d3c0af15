#!/usr/bin/env bash
# clang-tidy (the checks in .clang-tidy) on the compile commands of a
# configured build folder. Fails on any finding.
# Usage: tidy.sh BUILD-FOLDER            the .cpp files of src/ changed since
#                                        the branch left main (on main itself:
#                                        by its last commit), a changed header
#                                        bringing its .cpp
#        tidy.sh BUILD-FOLDER --all      every .cpp under src/
#        tidy.sh BUILD-FOLDER FILE.cpp...
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tidy.sh BUILD-FOLDER [--all | FILE.cpp...]}
shift
files=("$@")
changed() {
  local base head
  head=$(git rev-parse HEAD)
  base=$(git merge-base HEAD main 2>/dev/null || echo "$head")
  if [[ "$base" == "$head" ]]; then
    base=$(git rev-parse -q --verify HEAD~1) || { find src -name '*.cpp'; return; }
  fi
  { git diff --name-only "$base" -- src; git ls-files --others --exclude-standard -- src; } |
    sed -E 's/\.h$/.cpp/' | grep -E '\.cpp$' | sort -u | while read -r f; do [[ -f "$f" ]] && echo "$f"; done
}
if ((${#files[@]} == 0)); then
  mapfile -t files < <(changed)
elif [[ "${files[0]}" == --all ]]; then
  mapfile -t files < <(find src -name '*.cpp' | sort)
fi
# The Windows build's own sources (*_win32.cpp, the Windows windows in
# src/win32/) need the Windows headers.
mapfile -t files < <(printf '%s\n' "${files[@]}" | grep -v -e '_win32\.cpp$' -e '^src/win32/' -e '^$' || true)
if ((${#files[@]} == 0)); then echo "clang-tidy: no changed source file"; exit 0; fi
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
