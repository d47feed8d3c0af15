#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need (as root).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libfmt-dev
  fp-compiler fp-units-fcl   # the independent dBase checker used by the tests
  clang-tidy                 # scripts/tidy.sh, run by scripts/test.sh
  clang-format               # scripts/format.sh --check, run by scripts/test.sh
  locales                    # a Spanish locale, for the decimal comma of the hours rule
  qt6-base-dev               # the windows (Widgets, Test, the offscreen platform)
  fonts-liberation2          # metric-compatible stand-ins for Arial
  chromium poppler-utils     # the timetable report opened, printed and counted in a real browser
  clang-14 libclang-rt-14-dev  # libFuzzer and the sanitizers' runtimes for the fuzz targets
  g++-mingw-w64-x86-64-posix # the Windows programs (cmake/mingw-w64.cmake)
  wine wine64 xvfb xauth     # their tests, under Wine (a display for wineboot)
  fet                        # fet-cl, the timetable generator of `transhorvex generar` and its tests
  python3-markdown           # the guide's HTML page (scripts/guide-html.py)
  help2man lintian           # the .deb: transhorvex's manual page, and its check
  wixl zip unzip             # the Windows installer (MSI) and the portable ZIP
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The hours rule reads numbers with the user's decimal separator: the tests
# need a locale that has a comma.
if ! locale -a 2>/dev/null | grep -qi '^es_ES\.utf-\?8$'; then
  localedef -i es_ES -f UTF-8 es_ES.UTF-8 2>/dev/null || echo "could not build the es_ES.UTF-8 locale" >&2
fi
