#!/usr/bin/env bash
# The main job on built-in demo data: writes a demo school (MIRSAL's tables) on
# drive C: of a demo Wine prefix, stages its working copy into
# C:\HXTEMP\VALENCIA and shows what was copied.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTH_BUILD_TESTS=OFF -DTH_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target transhorvex demo_school

# A Wine prefix of our own, so the demo never touches a real ~/.wine.
export WINEPREFIX=${DEMO_WINEPREFIX:-$PWD/build/demo-wine}
mkdir -p "$WINEPREFIX/drive_c" "$WINEPREFIX/dosdevices"
ln -sfn ../drive_c "$WINEPREFIX/dosdevices/c:"

echo "== Demo school in C:\\MIRSAL (drive C: is $WINEPREFIX/drive_c)"
"$build/demo_school" --folder 'C:\MIRSAL' --students 1000 --seed 1
echo "== Working copy staged from C:\\MIRSAL"
"$build/transhorvex" stage --school 'C:\MIRSAL'
first_rows() {
  echo "== $1 (schema and first rows)"
  "$build/transhorvex" show "$1" > "$build/demo-show.jsonl"
  head -n 4 "$build/demo-show.jsonl"
}
first_rows 'C:\HXTEMP\VALENCIA\asignat.dbf'
first_rows 'C:\HXTEMP\VALENCIA\profesor.dbf'
echo "== C:\\MIRSAL\\centro.dbf in the order of its CODCEN tag"
"$build/transhorvex" show 'C:\MIRSAL\centro.dbf' --index CODCEN
