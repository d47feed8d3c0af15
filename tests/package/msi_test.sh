#!/usr/bin/env bash
# The Windows installer as a managed school runs it: in a fresh Wine prefix,
# `msiexec /i ... /qn` puts the two programs and the guide into C:\HORVEX8 (the
# generator's folder) with a start-menu shortcut to the window; the installed
# transhorvex.exe prints the build's version, which both programs also carry in
# their version resource; `msiexec /x ... /qn` removes every file it installed
# and leaves the Horvex.ini the program writes there. The portable ZIP holds
# the same three files, flat.
# Usage: msi_test.sh BUILD_DIR VERSION MSI ZIP   (under a display: wineboot wants one)
set -euo pipefail
build=$(cd "$1" && pwd) version=$2 msi=$(realpath "$3") zip=$(realpath "$4")
work=$build/package-test/msi
fail() { echo "msi_test: $*" >&2; wineserver -k 2>/dev/null || true; exit 1; }
[[ -f $msi ]] || fail "no $msi"
[[ $(unzip -Z1 "$zip" | sort | tr '\n' ' ') == "TransHorvexValencia.exe guia.html transhorvex.exe " ]] ||
  fail "the ZIP holds: $(unzip -Z1 "$zip" | tr '\n' ' ')"

# A prefix of its own, made afresh (Wine starts the installer service in it).
rm -rf "$work" && mkdir -p "$work"
export WINEPREFIX=$work/prefix WINEDEBUG=-all
wineboot -i >/dev/null 2>&1 || true
wineserver -w
c=$WINEPREFIX/drive_c
folder=$c/HORVEX8
installed=(TransHorvexValencia.exe transhorvex.exe guia.html)
shortcuts() { find "$c" -path '*Start Menu/Programs/TransHorvexValencia/*.lnk' 2>/dev/null || true; }
[[ ! -e $folder && -z $(shortcuts) ]] || fail "the fresh prefix already has the program"

cp "$msi" "$c/instalar.msi"
wine msiexec /i 'C:\instalar.msi' /qn || fail "msiexec /i exited with $?"
for f in "${installed[@]}"; do [[ -f $folder/$f ]] || fail "C:\\HORVEX8\\$f was not installed"; done
grep -q 'TransHorvexValencia.lnk$' <<<"$(shortcuts)" || fail "no start-menu shortcut TransHorvexValencia.lnk: $(shortcuts)"

got=$(wine 'C:\HORVEX8\transhorvex.exe' --version | tr -d '\r')
[[ $got == "transhorvex $version (TransHorvexValencia)" ]] || fail "installed transhorvex.exe --version: $got"
# The version resource: the product version as UTF-16 text after its name.
for exe in TransHorvexValencia.exe transhorvex.exe; do
  /usr/bin/python3 - "$folder/$exe" "$version" <<'PY' || fail "$exe carries no version resource of $version"
import sys
data = open(sys.argv[1], "rb").read()
for name in ("FileVersion", "ProductVersion"):
    key = name.encode("utf-16-le") + b"\0\0"
    at = data.find(key)
    if at < 0 or sys.argv[2].encode("utf-16-le") not in data[at:at + 64]:
        sys.exit(1)
PY
done

# What the program writes beside itself stays; everything installed goes.
printf '[Transformadores]\r\nTransformado=1\r\n' >"$folder/Horvex.ini"
wine msiexec /x 'C:\instalar.msi' /qn || fail "msiexec /x exited with $?"
for f in "${installed[@]}"; do [[ ! -e $folder/$f ]] || fail "C:\\HORVEX8\\$f is still there after msiexec /x"; done
[[ -z $(shortcuts) ]] || fail "shortcuts left after msiexec /x: $(shortcuts)"
[[ -f $folder/Horvex.ini ]] || fail "msiexec /x removed Horvex.ini"
wineserver -k 2>/dev/null || true
rm -rf "$work"
echo "msi_test: $(basename "$msi") ($(du -h "$msi" | cut -f1)) installs silently, runs, uninstalls"
