#!/usr/bin/env bash
# Screenshots of the main window on a virtual X server: builds the window
# program, writes a demo school on drive C: of a throw-away Wine prefix,
# starts the program standalone under Xvfb and saves the screen as PNG into
# docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# The screenshot tools only (not needed to build or test).
tools=(xvfb x11-apps imagemagick)
missing=()
for p in "${tools[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if ((${#missing[@]})); then
  sudo=""; [[ $(id -u) -ne 0 ]] && sudo=sudo
  $sudo apt-get update -qq
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTH_BUILD_TESTS=OFF -DTH_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target TransHorvexValencia demo_school

export WINEPREFIX=$PWD/$build/screenshots-wine
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX/drive_c" "$WINEPREFIX/dosdevices"
ln -sfn ../drive_c "$WINEPREFIX/dosdevices/c:"
"$build/demo_school" --folder 'C:\MIRSAL' --students 200 --seed 1

out=$PWD/docs/screenshots
mkdir -p "$out"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

# One X server per shot: start the program in C:\MIRSAL, wait for its window, save
# the screen cut down to the window, end the program.
shoot() {  # shoot NAME [PARAMETERS...]
  local name=$1; shift
  xvfb-run -a -s "-screen 0 800x500x24" bash -c '
    set -euo pipefail
    program=$1; png=$2; shift 2
    cd "$WINEPREFIX/drive_c/MIRSAL"
    QT_QPA_PLATFORM=xcb "$program" "$@" &
    pid=$!
    for _ in $(seq 1 50); do
      xwininfo -root -tree | grep -q "Exportar e importar datos" && break
      sleep 0.2
    done
    sleep 1
    geometry=$(xwininfo -name "Exportar e importar datos " | awk "/Absolute upper-left X/{x=\$4} /Absolute upper-left Y/{y=\$4} /Width/{w=\$2} /Height/{h=\$2} END{print w\"x\"h\"+\"x\"+\"y}")
    import -window root -crop "$geometry" +repage "$png"
    kill "$pid"
  ' _ "$PWD/$build/TransHorvexValencia" "$out/$name.png" "$@"
  echo "$out/$name.png"
}

shoot main-window-standalone
