#!/usr/bin/env bash
# The main job on built-in demo data: writes a demo school (MIRSAL's tables) on
# drive C: of a demo Wine prefix, runs the export from it (which stages the
# working copy C:\HXTEMP\VALENCIA first) and shows what it wrote; then has FET
# (fet-cl, Debian package fet) generate the timetable into the solution
# C:\HXTEMP\SOLUC.DBF (`transhorvex generar`), imports it back into the school's horgrup and
# horprof, and shows the result and the backup of the old timetable. It ends
# with the timetable report: every group's, teacher's and room's timetable,
# and what the import changed, in one HTML page.
#
# With --windows it runs the same round trip with the Windows programs under
# Wine (drive C: of a real Wine prefix) beside the Linux ones, and shows that
# both wrote the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTH_BUILD_TESTS=OFF -DTH_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target transhorvex demo_school standin_generator

if [[ "${1:-}" == --windows ]]; then
  windows=${WINDOWS_BUILD_DIR:-build/windows-release}
  cmake --preset windows -B "$windows" -DTH_BUILD_TESTS=OFF >/dev/null
  cmake --build "$windows" --target transhorvex demo_school standin_generator
  export WINEPREFIX=${DEMO_WINEPREFIX:-$PWD/build/demo-wine-windows} WINEDEBUG=-all
  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "== Making the Wine prefix $WINEPREFIX (once)"
    xvfb-run -a wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  echo "== The Windows programs ($windows/*.exe) under Wine; drive C: is $WINEPREFIX/drive_c"
  bash scripts/windows-round-trip.sh "$build" "$windows" --show
  wineserver -k || true
  exit 0
fi

# A Wine prefix of our own, so the demo never touches a real ~/.wine.
export WINEPREFIX=${DEMO_WINEPREFIX:-$PWD/build/demo-wine}
mkdir -p "$WINEPREFIX/drive_c" "$WINEPREFIX/dosdevices"
ln -sfn ../drive_c "$WINEPREFIX/dosdevices/c:"

echo "== Demo school of 1,000 students in C:\\MIRSAL (drive C: is $WINEPREFIX/drive_c)"
"$build/demo_school" --folder 'C:\MIRSAL' --students 1000 --seed 1
echo "== Export: C:\\MIRSAL -> C:\\HXTEMP"
"$build/transhorvex" export --school 'C:\MIRSAL'

# The first rows of a table in columns, as a person reads it (wide tables in
# groups of columns that fit the terminal).
first_rows() {
  echo "== $1 ${2:+in the order of its $2 tag }(first rows)"
  "$build/transhorvex" show "$1" ${2:+--index "$2"} --format tabla --rows 5
}
first_rows 'C:\HXTEMP\ASIGVALT.DBF' CODVALEN
first_rows 'C:\HXTEMP\PROFT.DBF'
first_rows 'C:\HXTEMP\ALUMNOST.DBF'
first_rows 'C:\HXTEMP\ASIGT.DBF'

echo "== Timetable generated with FET (fet-cl): C:\\HXTEMP\\HORARIO.fet -> C:\\HXTEMP\\SOLUC.DBF"
"$build/transhorvex" generar --school 'C:\MIRSAL' --seed 1
first_rows 'C:\HXTEMP\SOLUC.DBF'

# The demo school has one teacher without DNI; the import's teacher review
# would stop on it, so the DNI is given on the command line.
"$build/transhorvex" show 'C:\HXTEMP\PROFT.DBF' --format json > "$build/demo-show.jsonl"
abrev=$(grep -E '"DNI":0[,}]' "$build/demo-show.jsonl" | head -n 1 | sed -E 's/.*"ABREV":"([^"]*)".*/\1/' || true)
dni_answer=()
if [[ -n "$abrev" ]]; then
  echo "== Teacher without DNI in PROFT: $abrev (answered with --dni '$abrev=12345678')"
  dni_answer=(--dni "$abrev=12345678")
fi
echo "== Import: C:\\HXTEMP\\SOLUC.DBF -> C:\\MIRSAL\\horgrup.dbf, horprof.dbf (and the timetable report)"
"$build/transhorvex" import --school 'C:\MIRSAL' "${dni_answer[@]}" --report 'C:\HXTEMP\horario.html' |
  tee "$build/demo-import.txt"
first_rows 'C:\MIRSAL\horgrup.dbf'
first_rows 'C:\MIRSAL\horprof.dbf'
backup=$(sed -nE 's/^Copia de seguridad del horario anterior: C:\\(.*)$/\1/p' "$build/demo-import.txt" | tr '\\' /)
if [[ -n "$backup" ]]; then
  echo "== Backup of the previous timetable: $WINEPREFIX/drive_c/$backup"
  ls -l "$WINEPREFIX/drive_c/$backup"
fi
report=$WINEPREFIX/drive_c/HXTEMP/horario.html
if [[ -s "$report" ]]; then
  echo "== Timetable report: every group's, teacher's and room's timetable, and what the import changed"
  echo "   $report"
  echo "   (open it in a browser; printed, it gives one timetable per A4 landscape page)"
  grep -o 'Coincidencias para revisar ([0-9]*)' "$report" | head -n 1 | sed 's/^/   /'
fi
