#!/usr/bin/env bash
# Includes point down the layers only:
#   app, win32 -> shell; cli, shell -> export, import, report, fet -> data -> platform
# app (the Qt window) and win32 (the Windows window) are the two views over
# the shell: neither reaches into the other.
# and inside platform/:
#   ui -> table -> index -> files, text (and platform/error.h, the very bottom)
# ui stands on the table engine only: it reaches the index through it.
# Qt appears only in app/ and platform/ui/: the shell (the main window's
# behaviour) is toolkit-free and also builds for Windows.
# Usage: check-layers.sh [SOURCE-FOLDER]   (default: the project's src/)
set -euo pipefail
cd "${1:-$(dirname "$0")/../src}"
bad=0
check() {  # check FOLDER FORBIDDEN-PREFIX...
  local folder=$1; shift
  [ -e "$folder" ] || return 0
  for layer in "$@"; do
    if grep -rn --include='*.h' --include='*.cpp' "#include \"$layer/" "$folder"; then bad=1; fi
  done
}
check platform data export import report fet cli shell app win32
check data export import report fet cli shell app win32
check export import report fet cli shell app win32
check import export report fet cli shell app win32
check report export import fet cli shell app win32
check fet export import report cli shell app win32
check shell cli app win32 platform/ui
check cli shell app win32
check app win32 cli
check win32 app cli platform/ui
check platform/files platform/index platform/table platform/ui
check platform/text platform/index platform/table platform/ui
check platform/index platform/table platform/ui
check platform/table platform/ui
check platform/ui platform/index
# platform/error.h and error.cpp sit under everything in platform/.
for f in platform/*.h platform/*.cpp; do
  [ -e "$f" ] || continue
  if grep -n -E '#include "platform/(files|text|index|table|ui)/' "$f" | sed "s|^|$f:|"; then bad=1; fi
done
# Includes name files from src/: a "../" could hide a step up.
if grep -rn --include='*.h' --include='*.cpp' -E '#include "[^"]*\.\./' .; then bad=1; fi
# Qt only in the windows (app) and their pieces (platform/ui).
if grep -rln --include='*.h' --include='*.cpp' -E '#include <Q[A-Za-z]*>|#include <Qt' platform data export import report fet cli shell win32 \
     | grep -v '^platform/ui/'; then
  echo "Qt used outside app/ and platform/ui/ (above)" >&2
  bad=1
fi
if [ "$bad" -ne 0 ]; then echo "includes that point up a layer (above)" >&2; exit 1; fi
echo "layers ok"
