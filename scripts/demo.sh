#!/usr/bin/env bash
# The main job on built-in demo data: stages a demo school's working copy on a
# demo Wine drive and shows the tables it copied.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target transhorvex
"$build/transhorvex" demo
