#!/usr/bin/env bash
# The round trip of the Windows programs under Wine against the Linux build:
# the same demo school is written, exported, given a stand-in timetable and
# imported by both; the nine exported tables, the school's horgrup and horprof
# and the backup of the old timetable must be byte for byte the same (the
# backup folder's name, a time stamp, aside).
#   windows-round-trip.sh LINUX_BUILD WINDOWS_BUILD [--show]
# WINEPREFIX names the Wine prefix to use (its C:\MIRSAL and C:\HXTEMP are
# replaced); --show prints what each step wrote, for a person to follow.
set -euo pipefail
linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
show=${3:-}
students=${ROUND_TRIP_STUDENTS:-1000}
: "${WINEPREFIX:?WINEPREFIX names the Wine prefix}"
export WINEDEBUG=-all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The Linux side: a Wine-style prefix of its own with only a drive C:.
lprefix=$work/linux-prefix
mkdir -p "$lprefix/drive_c" "$lprefix/dosdevices"
ln -s ../drive_c "$lprefix/dosdevices/c:"
wdrive=$WINEPREFIX/drive_c
rm -rf "$wdrive/MIRSAL" "$wdrive/HXTEMP"

say() { if [[ -n "$show" ]]; then echo "== $*"; fi; }
linux_run() { WINEPREFIX=$lprefix "$linux/$1" "${@:2}"; }
# Wine ends lines with CR LF; the text is the same otherwise.
windows_run() { wine "$windows/$1.exe" "${@:2}" | tr -d '\r'; }

say "Demo school of $students students in C:\\MIRSAL, written by each build"
linux_run demo_school --folder 'C:\MIRSAL' --students "$students" --seed 1
windows_run demo_school --folder 'C:\MIRSAL' --students "$students" --seed 1
say "Export C:\\MIRSAL -> C:\\HXTEMP (Linux, then Windows under Wine)"
linux_run transhorvex export --school 'C:\MIRSAL' > "$work/linux-export.txt"
windows_run transhorvex export --school 'C:\MIRSAL' > "$work/windows-export.txt"
if [[ -n "$show" ]]; then cat "$work/windows-export.txt"; fi
diff -u "$work/linux-export.txt" "$work/windows-export.txt"

say "Stand-in timetable generator (demo only) -> C:\\HXTEMP\\SOLUC.DBF"
linux_run standin_generator --seed 1 > /dev/null
windows_run standin_generator --seed 1 > /dev/null

# The demo school has one teacher without DNI: both imports get the same answer.
linux_run transhorvex show 'C:\HXTEMP\PROFT.DBF' > "$work/proft.jsonl"
abrev=$(grep -E '"DNI":0[,}]' "$work/proft.jsonl" | head -n 1 | sed -E 's/.*"ABREV":"([^"]*)".*/\1/' || true)
answer=()
if [[ -n "$abrev" ]]; then answer=(--dni "$abrev=12345678"); fi
say "Import C:\\HXTEMP\\SOLUC.DBF -> C:\\MIRSAL\\horgrup.dbf, horprof.dbf ${answer[*]}"
linux_run transhorvex import --school 'C:\MIRSAL' "${answer[@]}" > "$work/linux-import.txt"
windows_run transhorvex import --school 'C:\MIRSAL' "${answer[@]}" > "$work/windows-import.txt"
if [[ -n "$show" ]]; then cat "$work/windows-import.txt"; fi

failed=0
same() {
  if cmp -s "$1" "$2"; then
    if [[ -n "$show" ]]; then printf '   same bytes: %s\n' "${1#"$lprefix"/drive_c/}"; fi
  else
    echo "differs: $1 and $2" >&2
    failed=1
  fi
}
ldrive=$lprefix/drive_c
say "Byte-for-byte comparison of what the two builds wrote"
for table in ASIGVALT ASIGNOMT PROFT AULAT ALUMNOST ASIGCURT GRUPOST CURSOST ASIGT; do
  same "$ldrive/HXTEMP/$table.DBF" "$wdrive/HXTEMP/$table.DBF"
done
same "$ldrive/HXTEMP/ASIGVALT.MDX" "$wdrive/HXTEMP/ASIGVALT.MDX"
same "$ldrive/HXTEMP/SOLUC.DBF" "$wdrive/HXTEMP/SOLUC.DBF"
for school in horgrup horprof; do same "$ldrive/MIRSAL/$school.dbf" "$wdrive/MIRSAL/$school.dbf"; done
lbackup=$(find "$ldrive/HXTEMP/COPIAS" -mindepth 1 -maxdepth 1 -type d | head -n 1)
wbackup=$(find "$wdrive/HXTEMP/COPIAS" -mindepth 1 -maxdepth 1 -type d | head -n 1)
if [[ -z "$lbackup" || -z "$wbackup" ]]; then
  echo "no backup folder under C:\\HXTEMP\\COPIAS" >&2
  failed=1
else
  for f in horgrup.dbf horprof.dbf; do same "$lbackup/$f" "$wbackup/$f"; done
fi
# The import's report names the backup folder; apart from it the text is the same.
sed -E 's/COPIAS\\[0-9-]+/COPIAS\\X/' "$work/linux-import.txt" > "$work/linux-import.cmp"
sed -E 's/COPIAS\\[0-9-]+/COPIAS\\X/' "$work/windows-import.txt" > "$work/windows-import.cmp"
diff -u "$work/linux-import.cmp" "$work/windows-import.cmp" || failed=1
if ((failed)); then exit 1; fi
say "The Windows programs wrote the same bytes as the Linux ones"
