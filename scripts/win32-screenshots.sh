#!/usr/bin/env bash
# Screenshots of the Windows program's windows under Wine on a virtual X
# server: builds the Windows programs (the `windows` preset), writes a demo
# school in C:\MIRSAL of a Wine prefix of its own and saves, as PNG files in
# docs/img/:
#   win32-main-window-standalone.png         the main window on its own
#   win32-main-window-embedded-exportar.png  inside the stand-in generator window, export mode
#   win32-main-window-embedded-importar.png  the same, import mode
#   win32-review-teachers.png                the teacher ID review (Control de Profesores)
#   win32-review-hours.png                   the hour template review (Control de Plantilla Horaria)
# Xvfb has no window manager: the pictures show no title bars.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The screenshot tools only (not needed to build or test).
bash scripts/install-packages.sh xvfb x11-utils x11-apps imagemagick

build=${WINDOWS_BUILD_DIR:-build/windows}
cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" --target TransHorvexValencia generator_window review_dialog_demo_win32 demo_school
bin=$PWD/$build

export WINEPREFIX=$PWD/$build/screenshots-wine WINEDEBUG=-all
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  xvfb-run -a wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
rm -rf "$WINEPREFIX/drive_c/MIRSAL" "$WINEPREFIX/drive_c/HXTEMP"
wine "$bin/demo_school.exe" --folder 'C:\MIRSAL' --students 200 --seed 1 >/dev/null
# The prefix's server ends before the shots start theirs on a virtual display.
wineserver -w
out=$PWD/docs/img
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program in a folder of its own: its Horvex.ini stays out of the build.
cp "$bin/TransHorvexValencia.exe" "$work/"
program="Z:${work//\//\\}\\TransHorvexValencia.exe"

# One X server per shot. The cut is the window with the given name
# (its client area: no window manager draws a frame).
shoot() {  # shoot PNG WINDOW-NAME COMMAND...
  local png=$1 name=$2; shift 2
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    set -euo pipefail
    png=$1; name=$2; log=$3; shift 3
    "$@" >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do xwininfo -name "$name" >/dev/null 2>&1 && break; sleep 0.2; done
    # Start-up (the working copy) and the first painting.
    sleep 3
    geometry=$(xwininfo -name "$name" | awk "/Absolute upper-left X/{x=\$4} /Absolute upper-left Y/{y=\$4} /Width/{w=\$2} /Height/{h=\$2} END{print w\"x\"h\"+\"x\"+\"y}")
    xwd -root -silent | convert xwd:- -crop "$geometry" +repage "$png"
    wineserver -k || true
    wait "$pid" 2>/dev/null || true
  ' _ "$png" "$name" "$work/log.txt" "$@"
  echo "wrote $png"
}

shoot "$out/win32-main-window-standalone.png" "Exportar e importar datos " \
  wine "$bin/generator_window.exe" "$program" -/30
# Embedded, across two programs: the stand-in generator window starts the
# program with its handle; the cut is the stand-in's client area with the
# program's window over it.
shoot "$out/win32-main-window-embedded-exportar.png" "Horvex (stand-in)" \
  wine "$bin/generator_window.exe" "$program" exportar/30
shoot "$out/win32-main-window-embedded-importar.png" "Horvex (stand-in)" \
  wine "$bin/generator_window.exe" "$program" importar/30
shoot "$out/win32-review-teachers.png" "Control de Profesores" wine "$bin/review_dialog_demo_win32.exe" profesores
shoot "$out/win32-review-hours.png" "Control de Plantilla Horaria" wine "$bin/review_dialog_demo_win32.exe" plantilla
