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
#   2. "exportar" with the stand-in's handle, Salir clicked: the window sits at
#      (2, 2) of the stand-in's client area, 599 x 308, with only the export
#      panel's button, and the screen shows it there (a screenshot of the
#      stand-in's client area has the window's colours, not the stand-in's
#      background); under Wine it is a window owned by the stand-in, which
#      follows it when it is moved, hides while it is minimised, shows again
#      when it is restored and stays above it when the stand-in is clicked
#      (on Windows it is a child of it); the click
#      reaches Salir where the screen shows it; Transformado=0;
#   3. "exportar", the export button clicked: the export ends with
#      Transformado=1 and the nine tables in C:\HXTEMP; the other section of
#      Horvex.ini is kept;
#   4. "importar", no SOLUC.DBF (the export writes none), the import button
#      clicked: the import panel only; the notice about the missing file; the
#      window closes itself with Transformado=0;
#   5. (the stand-in timetable generator writes SOLUC.DBF)
#   6. "importar" with SOLUC.DBF, the import button clicked: the teacher ID
#      review refuses a DNI that is no number (the typed text stays in its
#      editor), takes a DNI typed into every row and Salir; the hour template
#      review is left with Salir; the timetable is written into C:\MIRSAL and
#      the window closes itself with Transformado=1;
#      both grids (from the screen) have rows higher than their text and draw
#      nothing below their last row; every box opens centred over its window;
#   7. "importar", Salir clicked: shown as in case 2, Transformado=0;
#   8. "importar" with the handle 1, which is no window: the error box says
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
wine "$build/generator_window.exe" "$program" -+OTRO:salir exportar:salir exportar:exportar importar:importar \
  "!$standin --seed 1" importar:importar importar:salir importar@1:salir |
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

# A window shown inside the stand-in's client area: at (2, 2), 599 x 308, and
# on the screen there (the panels' gradients and texts: many colours, none of
# the stand-in's background); under Wine an owned window that follows the
# stand-in, on Windows a child of it.
embedded() {
  local n=$1 colours background
  has "case $n: place 2,2 size 599x308"
  if grep -qxF "case $n: owner stand-in" "$work/report.txt"; then
    has "case $n: follows a move"
    has "case $n: hides with the generator"
    has "case $n: shows again"
    has "case $n: stays above the generator when it is clicked"
  else
    has "case $n: parent stand-in"
  fi
  read -r colours background < <(sed -nE "s/^case $n: screen colours ([0-9]+) background ([0-9]+)%$/\1 \2/p" \
    "$work/report.txt")
  [[ -n ${colours:-} ]] || fail "case $n: no screenshot of the stand-in's client area"
  ((colours >= 100 && background <= 1)) ||
    fail "case $n: the screen shows no window over the stand-in ($colours colours, ${background}% its background)"
  grep -q "^case $n: the button is not where the screen shows it" "$work/report.txt" &&
    fail "case $n: the button clicked is covered or drawn elsewhere"
  return 0
}

embedded 2
has "case 2: buttons exportar=1 importar=0"
has "case 2: exit 0"
has "case 2: Transformado=0"

embedded 3
has "case 3: buttons exportar=1 importar=0"
has "case 3: exit 0"
has "case 3: Transformado=1"
for table in ASIGVALT ASIGNOMT PROFT AULAT ALUMNOST ASIGCURT GRUPOST CURSOST ASIGT; do
  [[ -f "$drive/HXTEMP/$table.DBF" ]] || fail "the export wrote no $table.DBF"
done
has_like "^case 3: box Proceso finalizado"

embedded 4
has "case 4: buttons exportar=0 importar=1"
has "case 4: box No se encuentra archivo SOLUC.DBF en C:\\HXTEMP"
has "case 4: exit 0"
has "case 4: Transformado=0"

has "case 5: ran, exit 0"

embedded 6
has_like "^case 6: review Control de Profesores rows [1-9]"
has_like "^case 6: box 'x' no es un valor entero v"
grep -q "^case 6: review: the refused text's editor is gone" "$work/report.txt" && fail "the refused DNI closed its editor"
has "case 6: review Control de Plantilla Horaria"
has_like "^case 6: box Proceso finalizado"
has "case 6: exit 0"
has "case 6: Transformado=1"
# Every teacher got the DNI typed for his row: horprof's rows carry them.
for table in horprof horgrup; do
  [[ -n $(find "$drive/MIRSAL" -maxdepth 1 -iname "$table.dbf" -newer "$work/report.txt.start") ]] ||
    fail "the import did not write $table into C:\\MIRSAL"
done
grep -qa "9000000[1-9]" "$drive/MIRSAL/"[Hh][Oo][Rr][Pp][Rr][Oo][Ff].[Dd][Bb][Ff] || fail "horprof holds none of the DNIs typed"

# Both review grids as the screen showed them: the second row's text inside
# the row with a line to spare above and below, digits at least as high as
# the Qt grid's (8 pixels), and no lines drawn below the last row.
for caption in "Control de Profesores" "Control de Plantilla Horaria"; do
  look=$(sed -nE "s/^case 6: grid $caption row ([0-9]+)-([0-9]+) text (-?[0-9]+)-(-?[0-9]+) below the rows colours ([0-9]+)$/\1 \2 \3 \4 \5/p" \
    "$work/report.txt")
  [[ -n $look ]] || fail "no look of the grid of $caption"
  read -r top bottom text_top text_bottom below <<<"$look"
  ((text_top > top && text_bottom < bottom)) ||
    fail "$caption: the text (lines $text_top-$text_bottom) is not inside its row (lines $top-$bottom)"
  ((text_bottom - text_top + 1 >= 8)) || fail "$caption: text $((text_bottom - text_top + 1)) pixels high"
  ((below <= 1)) || fail "$caption: $below colours drawn below the last row"
done

embedded 7
has "case 7: buttons exportar=0 importar=1"
has "case 7: exit 0"
has "case 7: Transformado=0"

has_like "^case 8: box La ventana 1 no existe"
has "case 8: parent desktop"
grep -q "^case 8: owner" "$work/report.txt" && fail "the window on its own has an owner"
has "case 8: buttons exportar=0 importar=1"

# Every box opened centred over the window it belongs to.
grep -q "box not centred over its window" "$work/report.txt" && fail "a box opened away from its window"

ini=$(tr -d '\r' <"$work/program/Horvex.ini")
grep -qx '\[Otros\]' <<<"$ini" && grep -qx 'Clave=7' <<<"$ini" || fail "Horvex.ini lost its other section: $ini"
grep -qx '\[Transformadores\]' <<<"$ini" || fail "Horvex.ini has no section Transformadores: $ini"
echo "window_test: ok"
cat "$work/report.txt"
