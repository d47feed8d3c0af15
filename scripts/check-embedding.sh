#!/usr/bin/env bash
# Real embedding on a virtual X server (not part of ctest or CI: it needs an
# X server). For each mode word, "importar" and "exportar":
#   1. starts tools/standin_parent, a plain window standing in for the
#      timetable generator's, which prints its window id;
#   2. starts TransHorvexValencia with the mode word and that id (hex digits);
#   3. checks with xwininfo -tree that the main window is a direct child of
#      the stand-in at (2, 2), 599 x 308;
#   4. clicks "Salir" (with xdotool) and checks that the program ends, that
#      the stand-in window still exists, and that Horvex.ini beside the
#      executable now holds [Transformadores] Transformado=0 while keeping
#      the section that was there before.
# Exit status 0 when every check holds; otherwise 1 and the failed check.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

bash scripts/install-packages.sh xvfb x11-utils xdotool

build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTH_BUILD_TESTS=OFF -DTH_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target TransHorvexValencia demo_school standin_parent
bin=$PWD/$build

# A school in C:\MIRSAL: without it start-up would show an error box that
# nobody here answers.
export WINEPREFIX=$PWD/$build/embedding-wine
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX/drive_c" "$WINEPREFIX/dosdevices"
ln -sfn ../drive_c "$WINEPREFIX/dosdevices/c:"
"$bin/demo_school" --folder 'C:\MIRSAL' --students 50 --seed 1 >/dev/null

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
# The profile file each check prepares is not left behind, whatever happens.
trap 'rm -f "$bin/Horvex.ini"' EXIT

check_mode() {  # check_mode MODE
  local mode=$1 ini=$bin/Horvex.ini
  # A profile file with another section: closing must keep it.
  printf '[Otros]\r\nClave=7\r\n' >"$ini"
  xvfb-run -a -s "-screen 0 800x500x24" bash -c '
    set -uo pipefail
    bin=$1; mode=$2
    fail() { echo "check-embedding ($mode): FAILED: $*" >&2; kill "${pid:-}" "${parent_pid:-}" 2>/dev/null; exit 1; }
    wait_for() { for _ in $(seq 1 50); do "$@" && return 0; sleep 0.2; done; return 1; }

    idfile=$(mktemp)
    "$bin/standin_parent" 640 360 >"$idfile" &
    parent_pid=$!
    wait_for test -s "$idfile" || fail "the stand-in parent printed no window id"
    parent=$(head -n1 "$idfile")
    rm -f "$idfile"

    cd "$WINEPREFIX/drive_c/MIRSAL"
    "$bin/TransHorvexValencia" "$mode" "$parent" &
    pid=$!
    # A direct child line of xwininfo -tree is indented by five blanks.
    child_line() { xwininfo -tree -id "0x$parent" | grep -E "^     0x[0-9a-f]+ \"Exportar e importar datos \":"; }
    wait_for child_line >/dev/null ||
      fail "no window \"Exportar e importar datos \" became a child of the stand-in 0x$parent:
$(xwininfo -tree -id "0x$parent")"
    line=$(child_line)
    [[ $line =~ \ 599x308\+2\+2\ +\+2\+2$ ]] || fail "the child is not 599x308 at (2, 2): $line"
    echo "check-embedding ($mode): embedded: $line"

    # Salir: on the bottom panel (top 127) at (304, 72), 89 x 25.
    read -r px py < <(xwininfo -id "0x$parent" | awk "/Absolute upper-left X/{x=\$4} /Absolute upper-left Y/{y=\$4} END{print x, y}")
    xdotool mousemove $((px + 2 + 304 + 44)) $((py + 2 + 127 + 72 + 12)) click 1
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    kill -0 "$pid" 2>/dev/null && fail "the program is still running 10 s after Salir"
    wait "$pid"; rc=$?
    [[ $rc -eq 0 ]] || fail "the program ended with status $rc"
    xwininfo -id "0x$parent" >/dev/null 2>&1 || fail "the stand-in window is gone after the program ended"
    kill "$parent_pid"
    echo "check-embedding ($mode): Salir ended the program, the stand-in window stayed"
  ' _ "$bin" "$mode"

  local text
  text=$(tr -d '\r' <"$ini")
  grep -qx '\[Transformadores\]' <<<"$text" && grep -qx 'Transformado=0' <<<"$text" ||
    { echo "check-embedding ($mode): FAILED: Horvex.ini lacks [Transformadores] Transformado=0:" >&2; cat "$ini" >&2; exit 1; }
  grep -qx '\[Otros\]' <<<"$text" && grep -qx 'Clave=7' <<<"$text" ||
    { echo "check-embedding ($mode): FAILED: Horvex.ini lost its other section:" >&2; cat "$ini" >&2; exit 1; }
  rm -f "$ini"
  echo "check-embedding ($mode): Horvex.ini holds Transformado=0 and kept its other section"
}

check_mode importar
check_mode exportar
echo "check-embedding: ok"
