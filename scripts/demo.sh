#!/usr/bin/env bash
# The main job on built-in demo data: writes a demo school (MIRSAL's tables) on
# drive C: of a demo Wine prefix, runs the export from it (which stages the
# working copy C:\HXTEMP\VALENCIA first) and shows what it wrote.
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

echo "== Demo school of 1,000 students in C:\\MIRSAL (drive C: is $WINEPREFIX/drive_c)"
"$build/demo_school" --folder 'C:\MIRSAL' --students 1000 --seed 1
echo "== Export: C:\\MIRSAL -> C:\\HXTEMP"
"$build/transhorvex" export --school 'C:\MIRSAL'

first_rows() {
  echo "== $1 ${2:+in the order of its $2 tag }(schema and first rows)"
  "$build/transhorvex" show "$1" ${2:+--index "$2"} > "$build/demo-show.jsonl"
  head -n 4 "$build/demo-show.jsonl"
}
first_rows 'C:\HXTEMP\ASIGVALT.DBF' CODVALEN
first_rows 'C:\HXTEMP\PROFT.DBF'
first_rows 'C:\HXTEMP\ALUMNOST.DBF'
first_rows 'C:\HXTEMP\ASIGT.DBF'
