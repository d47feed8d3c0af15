#!/usr/bin/env bash
# Screenshots of the windows on a virtual X server: builds the window program
# and its two screenshot helpers (tools/standin_parent, tools/review_dialog_demo),
# writes a demo school on drive C: of a throw-away Wine prefix and saves, as
# PNG files in docs/screenshots/:
#   main-window-standalone.png      the main window on its own
#   main-window-embedded-exportar.png  inside a stand-in generator window, export mode
#   main-window-embedded-importar.png  the same, import mode
#   review-teachers.png             the teacher ID review (Control de Profesores)
#   review-hours.png                the hour template review (Control de Plantilla Horaria)
# Xvfb has no window manager: the pictures show no title bars.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# The screenshot tools only (not needed to build or test).
bash scripts/install-packages.sh xvfb x11-utils imagemagick

build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTH_BUILD_TESTS=OFF -DTH_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target TransHorvexValencia demo_school standin_parent review_dialog_demo
bin=$PWD/$build

export WINEPREFIX=$PWD/$build/screenshots-wine
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX/drive_c" "$WINEPREFIX/dosdevices"
ln -sfn ../drive_c "$WINEPREFIX/dosdevices/c:"
"$bin/demo_school" --folder 'C:\MIRSAL' --students 200 --seed 1

out=$PWD/docs/screenshots
mkdir -p "$out"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb

# Runs inside each X server: helpers shared by the shots below.
helpers='
set -euo pipefail
# wait_for TEST...: retries the test for up to 10 s.
wait_for() {
  for _ in $(seq 1 50); do "$@" && return 0; sleep 0.2; done
  echo "timed out waiting for: $*" >&2; return 1
}
has_window() { xwininfo -root -tree | grep -qF "\"$1\""; }
# geometry_of NAME: WxH+X+Y of the top-level window with that caption.
geometry_of() {
  xwininfo -name "$1" | awk "/Absolute upper-left X/{x=\$4} /Absolute upper-left Y/{y=\$4} /Width/{w=\$2} /Height/{h=\$2} END{print w\"x\"h\"+\"x\"+\"y}"
}
'

# One X server per shot: start the program in C:\MIRSAL, wait for its window,
# save the screen cut down to the window, end the program.
shoot() {  # shoot NAME [PARAMETERS...]
  local name=$1; shift
  xvfb-run -a -s "-screen 0 800x500x24" bash -c "$helpers"'
    program=$1; png=$2; shift 2
    cd "$WINEPREFIX/drive_c/MIRSAL"
    "$program" "$@" &
    pid=$!
    wait_for has_window "Exportar e importar datos "
    sleep 1
    import -window root -crop "$(geometry_of "Exportar e importar datos ")" +repage "$png"
    kill "$pid"
  ' _ "$bin/TransHorvexValencia" "$out/$name.png" "$@"
  echo "$out/$name.png"
}

# The main window embedded in a stand-in generator window: the stand-in
# prints its window id, the program gets the mode word and that id (hex
# digits, no prefix) and must show up as the stand-in's child at (2, 2).
shoot_embedded() {  # shoot_embedded NAME MODE
  local name=$1 mode=$2
  xvfb-run -a -s "-screen 0 800x500x24" bash -c "$helpers"'
    bin=$1; png=$2; mode=$3
    cd "$WINEPREFIX/drive_c/MIRSAL"
    idfile=$(mktemp)
    "$bin/standin_parent" 611 320 >"$idfile" &
    parent_pid=$!
    wait_for test -s "$idfile"
    parent=$(head -n1 "$idfile")
    rm -f "$idfile"
    "$bin/TransHorvexValencia" "$mode" "$parent" &
    pid=$!
    embedded() { xwininfo -tree -id "0x$parent" | grep -F "Exportar e importar datos " | grep -qE "\+2\+2 +\+"; }
    wait_for embedded
    sleep 1
    import -window root -crop 611x320+0+0 +repage "$png"
    kill "$pid" "$parent_pid"
  ' _ "$bin" "$out/$name.png" "$mode"
  echo "$out/$name.png"
}

# A review dialog of the import, shown by its own small program over a demo
# table.
shoot_dialog() {  # shoot_dialog NAME WHICH CAPTION
  local name=$1 which=$2 caption=$3
  xvfb-run -a -s "-screen 0 800x560x24" bash -c "$helpers"'
    program=$1; png=$2; which=$3; caption=$4
    "$program" "$which" &
    pid=$!
    wait_for has_window "$caption"
    sleep 1
    import -window root -crop "$(geometry_of "$caption")" +repage "$png"
    kill "$pid"
  ' _ "$bin/review_dialog_demo" "$out/$name.png" "$which" "$caption"
  echo "$out/$name.png"
}

shoot main-window-standalone
shoot_embedded main-window-embedded-exportar exportar
shoot_embedded main-window-embedded-importar importar
shoot_dialog review-teachers profesores "Control de Profesores"
shoot_dialog review-hours plantilla "Control de Plantilla Horaria"
