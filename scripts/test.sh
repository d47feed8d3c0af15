#!/usr/bin/env bash
# Checks the sources' layout, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# warnings as errors (the `ci` preset), runs every test, then each fuzz target
# for a minute from its seeds (FUZZ_SECONDS=0 leaves them out), then clang-tidy
# on the sources changed since main (TIDY_ALL=1: over all of src/).
# Then it builds the Windows programs (the `windows` preset) and runs their tests under Wine
# (TH_WINDOWS=0 leaves them out).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The sources as .clang-format lays them out (bash scripts/format.sh formats them).
bash scripts/format.sh --check
build=${BUILD_DIR:-build/ci}
# -Werror changes no object file: a compiler cache may share objects with the
# other builds (a fresh machine, as in CI, has no cache and sees every warning).
export CCACHE_IGNOREOPTIONS="${CCACHE_IGNOREOPTIONS:+$CCACHE_IGNOREOPTIONS }-Werror"
cmake --preset ci -B "$build" >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
if [[ ${FUZZ_SECONDS:-60} -gt 0 ]]; then
  bash scripts/fuzz.sh --fresh "${FUZZ_SECONDS:-60}"
fi
# clang-tidy on the sources this branch changed (TIDY_ALL=1: all of src/).
bash scripts/tidy.sh "$build" ${TIDY_ALL:+--all}

# The Windows programs, built with MinGW-w64, and their tests under Wine, with the round trip
# that compares what the Windows batch command writes with this build's bytes.
# TH_WINDOWS=0 leaves it out.
if [[ "${TH_WINDOWS:-1}" == 0 ]]; then exit 0; fi
windows=${WINDOWS_BUILD_DIR:-$build-windows}
cmake --preset windows -B "$windows" -DTH_LINUX_BUILD_DIR="$PWD/$build" >/dev/null
cmake --build "$windows"
# One Wine prefix for the Windows tests, made once (about 15 s) and kept in the build folder.
export WINEPREFIX=$PWD/$windows/wine-prefix WINEDEBUG=-all
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  xvfb-run -a wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
status=0
# Under load Wine itself can drop a test program as it starts ("wine client error: recvmsg:
# Connection reset by peer", seen once in many runs): a failed test program runs once more, and
# one that fails twice fails the phase.
# The window program's test shows windows: a virtual display for the whole phase.
xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir "$windows" --output-on-failure -j"$(nproc)" \
  --repeat until-pass:2 || status=$?
wineserver -k || true
exit $status
