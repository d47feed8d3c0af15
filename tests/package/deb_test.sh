#!/usr/bin/env bash
# The Debian package as a school gets it: built with CPack from this build,
# checked by lintian (no errors), its control fields and its contents, then
# unpacked into a scratch root whose transhorvex prints the build's version and
# exports a demo school.
# Usage: deb_test.sh BUILD_DIR VERSION DEMO_SCHOOL
set -euo pipefail
build=$(cd "$1" && pwd) version=$2 demo_school=$(realpath "$3")
work=$build/package-test/deb
rm -rf "$work" && mkdir -p "$work"
fail() { echo "deb_test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$work/out/transhorvexvalencia_${version}_amd64.deb
[[ -f $deb ]] || fail "no $deb (the package is named after the build's version): $(ls "$work/out")"

# lintian: errors fail the test; warnings are shown.
lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" >"$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log" >&2; fail "lintian reports errors"; }
cat "$work/lintian.log"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == transhorvexvalencia ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), expected $version"
# The Qt 6 libraries the window links, found by dpkg-shlibdeps; the generator FET recommended.
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  grep -q "\b$lib\b" <<<"$(field Depends)" || fail "Depends lacks $lib: $(field Depends)"
done
[[ $(field Recommends) == *fet* ]] || fail "Recommends: $(field Recommends)"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/transhorvex ./usr/bin/TransHorvexValencia \
            ./usr/share/applications/transhorvexvalencia.desktop \
            ./usr/share/icons/hicolor/scalable/apps/transhorvexvalencia.svg \
            ./usr/share/man/man1/transhorvex.1.gz ./usr/share/man/man1/TransHorvexValencia.1.gz \
            ./usr/share/doc/transhorvexvalencia/copyright ./usr/share/doc/transhorvexvalencia/changelog.gz \
            ./usr/share/doc/transhorvexvalencia/guia/guia.html ./usr/share/doc/transhorvexvalencia/guia/guia.md; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
# The manual page is transhorvex's own help; the guide is one page that names the version.
zcat "$root/usr/share/man/man1/transhorvex.1.gz" | grep -q "dry" || fail "the manual page lacks the commands' options"
grep -q "Versión $version" "$root/usr/share/doc/transhorvexvalencia/guia/guia.html" || fail "the guide does not name $version"
grep -q '<img ' "$root/usr/share/doc/transhorvexvalencia/guia/guia.html" || fail "the guide has no pictures"
! grep -Eq '<img [^>]*src="[^d]' "$root/usr/share/doc/transhorvexvalencia/guia/guia.html" || fail "the guide points at pictures outside itself"

# The installed guide opens in Debian's chromium (headless) without a console message, as the
# timetable report does, with its pictures drawn from inside the page.
guide=$root/usr/share/doc/transhorvexvalencia/guia/guia.html
chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/profile" --enable-logging=stderr --v=0 \
  --dump-dom "file://$guide" >"$work/guide-dom.html" 2>"$work/guide-console.txt"
! grep -E 'CONSOLE' "$work/guide-console.txt" || fail "console messages while loading the guide (above)"
grep -q "Qué hacer cuando algo falla" "$work/guide-dom.html" || fail "the guide did not load"

got=$("$root/usr/bin/transhorvex" --version)
[[ $got == "transhorvex $version (TransHorvexValencia)" ]] || fail "installed transhorvex --version: $got"

# The installed batch command on a demo school in a Wine drive of its own.
prefix=$work/wine
mkdir -p "$prefix/drive_c" "$prefix/dosdevices"
ln -s ../drive_c "$prefix/dosdevices/c:"
export WINEPREFIX=$prefix
"$demo_school" --folder 'C:\MIRSAL' --students 60 --seed 3 >/dev/null
"$root/usr/bin/transhorvex" export --school 'C:\MIRSAL' >"$work/export.log" || { cat "$work/export.log" >&2; fail "export failed"; }
for table in ASIGVALT ASIGNOMT PROFT AULAT ALUMNOST ASIGCURT GRUPOST CURSOST ASIGT; do
  [[ -n $(find "$prefix/drive_c/HXTEMP" -maxdepth 1 -iname "$table.dbf") ]] || fail "the export wrote no $table.DBF"
done
echo "deb_test: $(basename "$deb") ($(du -h "$deb" | cut -f1)) builds, passes lintian, installs and exports"
