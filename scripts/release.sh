#!/usr/bin/env bash
# Builds a release of TransHorvexValencia into build/release/:
#   transhorvexvalencia_VERSION_amd64.deb        Debian package (Release build, CPack)
#   TransHorvexValencia-VERSION.msi              Windows installer (MinGW-w64 build, wixl)
#   TransHorvexValencia-VERSION-windows.zip      the same Windows files, to copy by hand
#   SHA256SUMS
# VERSION is the CMake project's (CMakeLists.txt); CHANGELOG.md's first section
# must be that version. Run as root on Debian 12 (it installs what it needs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
out=build/release
linux=build/release-linux
windows=build/release-windows

# Release builds of the programs only: no tests, no benchmarks.
cmake --preset dev -B "$linux" -DTH_BUILD_TESTS=OFF -DTH_BUILD_BENCH=OFF >/dev/null
cmake --build "$linux"
cmake --preset windows -B "$windows" -DTH_BUILD_TESTS=OFF >/dev/null
cmake --build "$windows" --target th_windows_packages

rm -rf "$out" && mkdir -p "$out"
(cd "$linux" && cpack -G DEB -B "$PWD/packages" >/dev/null)
cp "$linux"/packages/transhorvexvalencia_*_amd64.deb "$windows"/packages/TransHorvexValencia-*.msi \
   "$windows"/packages/TransHorvexValencia-*-windows.zip "$out"/
lintian --fail-on error "$out"/*.deb
(cd "$out" && sha256sum -- *.deb *.msi *.zip >SHA256SUMS)
ls -l "$out"
