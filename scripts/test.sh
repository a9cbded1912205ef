#!/usr/bin/env bash
# Installs what is missing, builds Bitpaint and runs every test, in three build
# trees: the normal build (warnings as errors, build/), a bounded fuzzing run
# of every libFuzzer target side by side (build-fuzz/, BITPAINT_FUZZ_SECONDS
# each, 60 by default), and the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/) but for the browser edition's (its
# site is built apart from that tree). The tests run by Node.js run twice in
# build/: with the Node.js installed, and with Debian's own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=$(nproc)
seconds=${BITPAINT_FUZZ_SECONDS:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "BITPAINT_FUZZ_SECONDS must be a whole number of seconds above 0, not '$seconds'" >&2
  exit 2
fi

# ctest in TREE with further arguments. When tests fail, the run ends here,
# naming each failed test with the first lines of its output (its whole
# output is further up).
run_tests() {
  local tree=$1 results
  shift
  results=$PWD/$tree/Testing/results.xml
  rm -f "$results"
  ctest --test-dir "$tree" --output-on-failure --no-tests=error --output-junit "$results" "$@" && return 0
  echo "== failed in $tree/:"
  if [ -f "$results" ]; then
    python3 - "$results" <<'PYTHON'
import sys
import xml.etree.ElementTree as tree

for case in tree.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.get("status") != "fail":
        continue
    out = case.findtext("system-out") or ""
    lines = out.rstrip("\n").split("\n") if out.strip() else ["(no output)"]
    print(case.get("name") + ":")
    shown = lines if len(lines) <= 15 else lines[:10] + ["..."] + lines[-5:]
    for line in shown:
        print("   " + line)
PYTHON
  else
    echo "ctest wrote no results (see its output above)"
  fi
  exit 1
}

echo "== build (warnings as errors)"
scripts/configure.sh
ninja -C build
echo "== tests"
run_tests build -j "$jobs" --timeout 600

# The tests written in JavaScript go through tests/support/node.sh: ctest's
# list names them and the Node.js the build found.
read -r found_node node_tests < <(ctest --test-dir build --show-only=json-v1 | python3 -c '
import json, re, sys
tests = [t for t in json.load(sys.stdin)["tests"]
         if len(t["command"]) > 2 and t["command"][1].endswith("/tests/support/node.sh")]
if tests:
    print(tests[0]["command"][2], "^(" + "|".join(re.escape(t["name"]) for t in tests) + ")$")
')
if [ -z "${node_tests:-}" ]; then
  echo "no tests run by Node.js" >&2
  exit 1
fi
debian_version=$(scripts/debian-node.sh --version)
if [ "$("$found_node" --version)" = "$debian_version" ]; then
  echo "== the tests run by Node.js ran with Debian's own, $debian_version"
else
  echo "== the tests run by Node.js again, with Debian's own Node.js $debian_version (they ran with $("$found_node" --version))"
  scripts/debian-node.sh build/debian-node >/dev/null
  BITPAINT_TEST_NODE=$PWD/build/debian-node/node run_tests build -j "$jobs" --timeout 600 -R "$node_tests"
fi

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
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan -j "$jobs" --timeout 900
echo "== all passed: the tests in build/ (those run by Node.js also with Debian's own), $count fuzz targets for ${seconds} s each, the tests under the sanitizers in build-asan/"
