#!/usr/bin/env bash
# The timetable report in a real browser: Debian's chromium, headless, opens
# the report of a demo school (with the changes of an import) and must find no
# console error and a page whose script ran; printed to PDF, the page must give
# exactly one A4 landscape page per timetable. A screenshot is kept beside the
# report. Run by ctest with the built programs:
#   check-report-browser.sh TRANSHORVEX DEMO_SCHOOL STANDIN_GENERATOR WORK_FOLDER
set -euo pipefail
transhorvex=$1 demo_school=$2 standin=$3 work=$4
browser=$(command -v chromium || true)
if [[ -z "$browser" ]]; then echo "chromium is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; fi
command -v pdfinfo >/dev/null || { echo "pdfinfo is not installed (poppler-utils)" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/wine/drive_c" "$work/wine/dosdevices" "$work/profile"
ln -sfn ../drive_c "$work/wine/dosdevices/c:"
export WINEPREFIX=$work/wine

"$demo_school" --folder 'C:\MIRSAL' --students 300 --seed 2 >/dev/null
"$transhorvex" export --school 'C:\MIRSAL' >/dev/null
"$standin" --seed 2 >/dev/null
abrev=$("$transhorvex" show 'C:\HXTEMP\PROFT.DBF' | grep -E '"DNI":0[,}]' | head -n 1 | sed -E 's/.*"ABREV":"([^"]*)".*/\1/' || true)
answer=()
[[ -n "$abrev" ]] && answer=(--dni "$abrev=12345678")
report=$work/informe.html
"$transhorvex" import --school 'C:\MIRSAL' "${answer[@]}" --dry-run --report "$report" >/dev/null 2>"$work/import.txt"

chrome() {
  "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$work/profile" "$@"
}
fail=0

# Loads with no console message at all (the page logs none of its own) and
# the script ran to its end.
chrome --enable-logging=stderr --v=0 --dump-dom "file://$report" >"$work/dom.html" 2>"$work/console.txt"
if grep -E 'CONSOLE' "$work/console.txt"; then echo "console messages while loading the report (above)" >&2; fail=1; fi
if ! grep -q 'data-listo="1"' "$work/dom.html"; then echo "the report's script did not run to its end" >&2; fail=1; fi

# Printed: one page per timetable, A4 landscape.
timetables=$(grep -o '<section class="horario"' "$report" | wc -l)
chrome --no-pdf-header-footer --print-to-pdf="$work/informe.pdf" "file://$report" 2>/dev/null
pages=$(pdfinfo "$work/informe.pdf" | sed -nE 's/^Pages: +([0-9]+)$/\1/p')
size=$(pdfinfo "$work/informe.pdf" | sed -nE 's/^Page size: +(.*)$/\1/p')
echo "timetables: $timetables, printed pages: $pages ($size)"
if [[ "$timetables" -lt 2 || "$pages" != "$timetables" ]]; then echo "printed pages differ from the timetables" >&2; fail=1; fi
if [[ "$size" != *"841."*" x 59"*"(A4)"* ]]; then echo "printed page is not A4 landscape: $size" >&2; fail=1; fi

# A screenshot, for a person to look at.
chrome --window-size=1280,900 --screenshot="$work/informe.png" "file://$report" 2>/dev/null
if [[ ! -s "$work/informe.png" ]]; then echo "no screenshot" >&2; fail=1; fi
exit $fail
