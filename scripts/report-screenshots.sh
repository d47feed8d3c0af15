#!/usr/bin/env bash
# Retakes the README's pictures of the timetable report: a group's timetable
# and the summary of an import's changes, from the demo school, in Debian's
# chromium (headless).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTH_BUILD_TESTS=OFF -DTH_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target transhorvex demo_school standin_generator

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/wine/drive_c" "$work/wine/dosdevices" "$work/profile"
ln -sfn ../drive_c "$work/wine/dosdevices/c:"
export WINEPREFIX=$work/wine
"$build/demo_school" --folder 'C:\MIRSAL' --students 1000 --seed 1 >/dev/null
"$build/transhorvex" export --school 'C:\MIRSAL' >/dev/null
"$build/standin_generator" --seed 1 >/dev/null
abrev=$("$build/transhorvex" show 'C:\HXTEMP\PROFT.DBF' | grep -E '"DNI":0[,}]' | head -n 1 |
  sed -E 's/.*"ABREV":"([^"]*)".*/\1/' || true)
answer=()
[[ -n "$abrev" ]] && answer=(--dni "$abrev=12345678")
"$build/transhorvex" import --school 'C:\MIRSAL' "${answer[@]}" --report "$work/cambios.html" >/dev/null 2>&1
"$build/transhorvex" horario --school 'C:\MIRSAL' --group 1ESOA --out "$work/grupo.html" >/dev/null

shot() {  # shot PAGE PNG HEIGHT
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$work/profile" --hide-scrollbars \
    --window-size="1280,$3" --screenshot="$2" "file://$1" 2>/dev/null
}
mkdir -p docs/img
shot "$work/grupo.html" docs/img/report-group.png 880
shot "$work/cambios.html" docs/img/report-changes.png 640
echo "docs/img/report-group.png, docs/img/report-changes.png"
