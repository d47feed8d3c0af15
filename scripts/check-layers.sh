#!/usr/bin/env bash
# Includes point down the layers only: cli, app -> export, import, report -> data -> platform.
set -euo pipefail
cd "$(dirname "$0")/../src"
bad=0
check() {  # check FOLDER FORBIDDEN-PREFIX...
  local folder=$1; shift
  [ -d "$folder" ] || return 0
  for layer in "$@"; do
    if grep -rn --include='*.h' --include='*.cpp' "#include \"$layer/" "$folder"; then bad=1; fi
  done
}
check platform data export import report cli app
check data export import report cli app
check export import report cli app
check import export report cli app
check report export import cli app
# Qt only in the windows (app) and their pieces (platform/ui).
if grep -rln --include='*.h' --include='*.cpp' -E '#include <Q[A-Za-z]*>|#include <Qt' platform data export import report cli \
     | grep -v '^platform/ui/'; then
  echo "Qt used outside app/ and platform/ui/ (above)" >&2
  bad=1
fi
if [ "$bad" -ne 0 ]; then echo "includes that point up a layer (above)" >&2; exit 1; fi
echo "layers ok"
