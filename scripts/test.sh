#!/usr/bin/env bash
# Installs what is missing, builds Bitpaint and runs every test: the normal
# build (warnings as errors), a bounded fuzzing run of the file loaders, and
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

echo "== build (warnings as errors)"
cmake -S . -B build -G Ninja -DBITPAINT_WERROR=ON >/dev/null
ninja -C build
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

echo "== fuzzing the file loaders (bounded)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DBITPAINT_FUZZ=ON -DBITPAINT_SANITIZE=ON -DBITPAINT_SDL=OFF -DBITPAINT_BENCH=OFF >/dev/null
ninja -C build-fuzz $(ninja -C build-fuzz -t targets all | grep -o '^fuzz_[a-z_]*' | sort -u)
for fuzzer in build-fuzz/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  mkdir -p "build-fuzz/corpus/$(basename "$fuzzer")"
  "$fuzzer" -max_total_time="${BITPAINT_FUZZ_SECONDS:-60}" -print_final_stats=1 \
    "build-fuzz/corpus/$(basename "$fuzzer")" 2>&1 | tail -n 5
done

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DBITPAINT_SANITIZE=ON -DBITPAINT_BENCH=OFF -DBITPAINT_WERROR=ON >/dev/null
ninja -C build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900
