#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a given time.
#
#   bash scripts/fuzz.sh [--fresh] [--jobs N] SECONDS [TARGET...]
#
# Targets: fuzz_dbf fuzz_mdx fuzz_filter fuzz_dos_path fuzz_ini fuzz_command_line (default: all).
# Each runs on its corpus in build/fuzz/corpus/TARGET, seeded by make_seeds and
# by the tables in ../shared/formats when that folder is there; --fresh starts
# from the seeds alone. N targets run at a time (default: the number of cores).
# Exits 1 when any target found a crash, a leak, a hang (10 s for one input),
# an out-of-memory or a sanitizer report; the input that did it is kept in
# build/fuzz/findings/ and its log in build/fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."

fresh=0
jobs=$(nproc)
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --fresh) fresh=1; shift ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh [--fresh] [--jobs N] SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1; shift
targets=("$@")
((${#targets[@]})) || targets=(fuzz_dbf fuzz_mdx fuzz_filter fuzz_dos_path fuzz_ini fuzz_command_line)

build=${FUZZ_BUILD_DIR:-build/fuzz}
clangxx=$(command -v clang++-14 || command -v clang++ || true)
clangc=$(command -v clang-14 || command -v clang || true)
if [[ -z $clangxx ]]; then echo "clang++ is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; fi
CC=$clangc CXX=$clangxx cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTH_FUZZ=ON \
  -DTH_BUILD_TESTS=OFF -DTH_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_all

seeds=$build/seeds
rm -rf "$seeds"
"$build/make_seeds" "$seeds"
shared=../shared/formats
if [[ -d $shared ]]; then
  # Names repeat across the folders: each copy is named after its path.
  while IFS= read -r -d '' file; do
    case ${file,,} in
      *.dbf) dest=fuzz_dbf ;;
      *) dest=fuzz_mdx ;;
    esac
    rel=${file#"$shared"/}
    cp "$file" "$seeds/$dest/shared_${rel//\//_}"
  done < <(find "$shared" -type f \( -iname '*.dbf' -o -iname '*.mdx' \) -size -256k -print0)
else
  echo "fuzz: $shared is missing; seeds come from make_seeds alone" >&2
fi

# What each target is given: the largest input and the dictionary-free options.
max_len() {
  case $1 in
    fuzz_dbf) echo 16384 ;;
    fuzz_mdx) echo 32768 ;;
    fuzz_command_line) echo 65536 ;;
    *) echo 4096 ;;
  esac
}

mkdir -p "$build/findings" "$build/logs"
run_one() {
  local target=$1 corpus=$build/corpus/$1
  if ((fresh)); then rm -rf "$corpus"; fi
  mkdir -p "$corpus"
  local status=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/$target" "$corpus" "$seeds/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$(max_len "$target")" -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    >"$build/logs/$target.log" 2>&1 || status=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$target.log" | grep -o '[0-9]*$' || echo '?')
  if ((status)); then
    echo "fuzz: $target FAILED after $runs inputs (exit $status); see $build/logs/$target.log" >&2
    grep -m3 -E 'ERROR|runtime error|SUMMARY|Test unit written' "$build/logs/$target.log" >&2 || true
    return 1
  fi
  echo "fuzz: $target ok, $runs inputs in ${seconds}s"
}

failed=0
pids=()
for target in "${targets[@]}"; do
  run_one "$target" &
  pids+=($!)
  if ((${#pids[@]} >= jobs)); then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"
