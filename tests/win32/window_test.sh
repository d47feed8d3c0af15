#!/usr/bin/env bash
# The Windows window program under Wine, started by a stand-in for the
# timetable generator's window (tools/generator_window_win32.cpp), which
# reports where the program's window sat, the boxes it showed (each answered
# with its first button) and the completion flag in Horvex.ini afterwards.
# One run of the stand-in for all the cases, in this order:
#   1. no parameters (standalone): a window of its own with both panels'
#      buttons; the centre list holds C:\MIRSAL's centres; another school
#      folder opened in the folder list (its entry selected, then Enter) puts
#      that folder's centres in the list; Salir closes it without writing
#      Transformado (only an embedded run reports to the generator);
#   2. "exportar" with the stand-in's handle, the export button pressed: the
#      window is a child of the stand-in at (2, 2), 599 x 308, with only the
#      export panel's button; the export ends with Transformado=1 and the nine
#      tables in C:\HXTEMP; the other section of Horvex.ini is kept;
#   3. "importar" with the stand-in's handle, no SOLUC.DBF (the export writes
#      none), the import button pressed: the import panel only; the notice
#      about the missing file; the window closes itself with Transformado=0;
#   4. (the stand-in timetable generator writes SOLUC.DBF)
#   5. "importar" with the stand-in's handle and SOLUC.DBF, the import button
#      pressed: the teacher ID review refuses a DNI that is no number (the
#      typed text stays in its editor), takes a DNI typed into every row and
#      Salir; the hour template review is left with Salir; the timetable is
#      written into C:\MIRSAL and the window closes itself with Transformado=1;
#   6. "importar" with the handle 1, which is no window: the error box says
#      so and the window opens on its own (on the desktop), still with the
#      import panel only, as the mode word asks.
#   window_test.sh WINDOWS_BUILD        (WINEPREFIX names the Wine prefix; its
#                                        C:\MIRSAL and C:\HXTEMP are replaced)
set -euo pipefail
build=$(cd "$1" && pwd)
: "${WINEPREFIX:?WINEPREFIX names the Wine prefix}"
export WINEDEBUG=-all
# Windows that show need a display: a virtual one when there is none.
if [[ -z "${DISPLAY:-}" ]]; then exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "window_test: FAILED: $*" >&2; echo "--- the stand-in's report:" >&2; cat "$work/report.txt" >&2; exit 1; }

drive=$WINEPREFIX/drive_c
rm -rf "$drive/MIRSAL" "$drive/HXTEMP"
wine "$build/demo_school.exe" --folder 'C:\MIRSAL' --students 50 --seed 1 >/dev/null
# Another school, with other centres, in a folder the folder list shows.
wine "$build/demo_school.exe" --folder 'C:\MIRSAL\OTRO' --students 10 --seed 2 >/dev/null
touch "$work/report.txt.start"

# The program in a folder of its own, with a profile file that has another section.
mkdir "$work/program"
cp "$build/TransHorvexValencia.exe" "$work/program/"
printf '[Otros]\r\nClave=7\r\n' >"$work/program/Horvex.ini"
program="Z:${work//\//\\}\\program\\TransHorvexValencia.exe"

standin="Z:${build//\//\\}\\standin_generator.exe"
wine "$build/generator_window.exe" "$program" -+OTRO:salir exportar:exportar importar:importar "!$standin --seed 1" \
  importar:importar importar@1:salir |
  tr -d '\r' >"$work/report.txt"

has() { grep -qxF "$1" "$work/report.txt" || fail "no line \"$1\""; }
has_like() { grep -qE "$1" "$work/report.txt" || fail "no line like /$1/"; }

# The centre codes a school folder's centro table holds, in its order.
centres() { grep -aoE '46[0-9]{6}' "$(find "$1" -maxdepth 1 -iname centro.dbf)" | paste -sd, -; }
first=$(centres "$drive/MIRSAL") other=$(centres "$drive/MIRSAL/OTRO")
[[ -n $first && -n $other && $first != "$other" ]] || fail "the two schools' centres: '$first' and '$other'"
has "case 1: parent desktop"
has "case 1: buttons exportar=1 importar=1"
has "case 1: centres $first"
has "case 1: opened C:\\MIRSAL\\OTRO centres $other"
has "case 1: exit 0"
has "case 1: Transformado=(none)"

has "case 2: parent stand-in"
has "case 2: place 2,2 size 599x308"
has "case 2: buttons exportar=1 importar=0"
has "case 2: exit 0"
has "case 2: Transformado=1"
for table in ASIGVALT ASIGNOMT PROFT AULAT ALUMNOST ASIGCURT GRUPOST CURSOST ASIGT; do
  [[ -f "$drive/HXTEMP/$table.DBF" ]] || fail "the export wrote no $table.DBF"
done
has_like "^case 2: box Proceso finalizado"

has "case 3: parent stand-in"
has "case 3: place 2,2 size 599x308"
has "case 3: buttons exportar=0 importar=1"
has "case 3: box No se encuentra archivo SOLUC.DBF en C:\\HXTEMP"
has "case 3: exit 0"
has "case 3: Transformado=0"

has "case 4: ran, exit 0"

has "case 5: parent stand-in"
has_like "^case 5: review Control de Profesores rows [1-9]"
has_like "^case 5: box 'x' no es un valor entero v"
grep -q "^case 5: review: the refused text's editor is gone" "$work/report.txt" && fail "the refused DNI closed its editor"
has "case 5: review Control de Plantilla Horaria"
has_like "^case 5: box Proceso finalizado"
has "case 5: exit 0"
has "case 5: Transformado=1"
# Every teacher got the DNI typed for his row: horprof's rows carry them.
for table in horprof horgrup; do
  [[ -n $(find "$drive/MIRSAL" -maxdepth 1 -iname "$table.dbf" -newer "$work/report.txt.start") ]] ||
    fail "the import did not write $table into C:\\MIRSAL"
done
grep -qa "9000000[1-9]" "$drive/MIRSAL/"[Hh][Oo][Rr][Pp][Rr][Oo][Ff].[Dd][Bb][Ff] || fail "horprof holds none of the DNIs typed"

has_like "^case 6: box La ventana 1 no existe"
has "case 6: parent desktop"
has "case 6: buttons exportar=0 importar=1"

ini=$(tr -d '\r' <"$work/program/Horvex.ini")
grep -qx '\[Otros\]' <<<"$ini" && grep -qx 'Clave=7' <<<"$ini" || fail "Horvex.ini lost its other section: $ini"
grep -qx '\[Transformadores\]' <<<"$ini" || fail "Horvex.ini has no section Transformadores: $ini"
echo "window_test: ok"
cat "$work/report.txt"
