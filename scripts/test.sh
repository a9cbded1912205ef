#!/usr/bin/env bash
# Installs what is missing, builds Bitpaint and runs every test, in three build
# trees: the normal build (warnings as errors, build/), a bounded fuzzing run
# of every libFuzzer target side by side (build-fuzz/, BITPAINT_FUZZ_SECONDS
# each, 60 by default), and the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)
seconds=${BITPAINT_FUZZ_SECONDS:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "BITPAINT_FUZZ_SECONDS must be a whole number of seconds above 0, not '$seconds'" >&2
  exit 2
fi

echo "== build (warnings as errors)"
scripts/configure.sh
ninja -C build
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600 --no-tests=error

echo "== fuzzing (${seconds} s for each target, side by side)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DBITPAINT_FUZZ=ON -DBITPAINT_SANITIZE=ON -DBITPAINT_SDL=OFF -DBITPAINT_BENCH=OFF >/dev/null
targets=$(ninja -C build-fuzz -t targets all | grep -o '^fuzz_[a-z0-9_]*' | sort -u)
[ -n "$targets" ] || { echo "no fuzz targets found" >&2; exit 1; }
# shellcheck disable=SC2086 # one word per target
ninja -C build-fuzz $targets
mkdir -p build-fuzz/logs build-fuzz/artifacts
pids=()
for target in $targets; do
  # New inputs go to the first corpus folder; fuzz/corpus/<name> holds inputs
  # that once showed a fault and is only read.
  mkdir -p "build-fuzz/corpus/$target"
  corpora=("build-fuzz/corpus/$target")
  [ -d "fuzz/corpus/${target#fuzz_}" ] && corpora+=("fuzz/corpus/${target#fuzz_}")
  "build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$target-" "${corpora[@]}" \
    >"build-fuzz/logs/$target.log" 2>&1 &
  pids+=("$!")
done
crashed=0
index=0
for target in $targets; do
  status=0
  wait "${pids[$index]}" || status=$?
  index=$((index + 1))
  log=build-fuzz/logs/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*' || true)
  if [ "$status" -eq 0 ]; then
    echo "$target: ${runs:-?} runs, ${edges:-?} edges covered, no crash found"
  else
    crashed=$((crashed + 1))
    artifact=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    echo "$target: crash found (exit $status) after ${runs:-?} runs; input ${artifact:-not written}, log $log"
    tail -n 40 "$log"
    [ -z "$artifact" ] || echo "   again: build-fuzz/fuzz/$target $artifact"
  fi
done
count=$(echo "$targets" | wc -w)
if [ "$crashed" -ne 0 ]; then
  echo "fuzzing: crash found in $crashed of $count targets"
  exit 1
fi
echo "fuzzing: $count targets, ${seconds} s each, no crash found"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DBITPAINT_SANITIZE=ON -DBITPAINT_BENCH=OFF -DBITPAINT_WERROR=ON >/dev/null
ninja -C build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 --no-tests=error
echo "== all passed: the tests in build/, $count fuzz targets for ${seconds} s each, the tests under the sanitizers in build-asan/"
