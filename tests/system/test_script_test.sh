#!/usr/bin/env bash
# scripts/test.sh's own course, with every tool it drives stood in for by a
# stub that only says it ran (no build, no tests, no fuzzing):
#   - a run in which every part passes ends with one line saying that the
#     whole run passed, and runs the tests written in JavaScript a second time
#     with Debian's own Node.js, which scripts/debian-node.sh unpacks;
#   - with Debian's own Node.js the one installed, they run once;
#   - a run whose tests fail (real ctest on a small tree of its own) ends with
#     the failed tests' names and the first lines of their output, and without
#     the line.
# Usage: test_script_test.sh SOURCE_DIR
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d /tmp/bitpaint-test-script.XXXXXX)
trap 'rm -rf "$work"' EXIT
real_ctest=$(command -v ctest)
real_cmake=$(command -v cmake)
mkdir -p "$work/repo/fuzz" "$work/bin"
cp -r "$1/scripts" "$work/repo/"
# What is installed is not the question here.
printf '#!/bin/sh\nexit 0\n' >"$work/repo/scripts/install-deps.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
# ninja lists two fuzz targets and makes them as programs that end well.
cat >"$work/bin/ninja" <<'NINJA'
#!/bin/bash
if [ "$3" = -t ]; then printf 'fuzz_one: phony\nfuzz_two: phony\n'; exit 0; fi
if [ "$2" = build-fuzz ]; then
  mkdir -p build-fuzz/fuzz
  for target in "${@:3}"; do
    printf '#!/bin/sh\necho stat::number_of_executed_units: 7\n' >"build-fuzz/fuzz/$target"
    chmod +x "build-fuzz/fuzz/$target"
  done
fi
NINJA
# The Node.js the build found: its version is STUB_NODE_VERSION.
cat >"$work/bin/found-node" <<'NODE'
#!/bin/sh
echo "$STUB_NODE_VERSION"
NODE
# Debian's own Node.js, unpacked by scripts/debian-node.sh: v18.20.4.
cat >"$work/repo/scripts/debian-node.sh" <<'DEBIAN'
#!/bin/sh
[ "$1" = --version ] || { mkdir -p "$1"; echo "unpacked into $1" >>"$STUB_CALLS"; }
echo v18.20.4
DEBIAN
# ctest lists one test run by Node.js beside another and passes, with
# ctest's own notice of a skipped test last; each run is noted with the
# Node.js it was given. A tree named in STUB_FAILS_IN is a real ctest's run
# of a small tree whose tests fail.
cat >"$work/bin/ctest" <<'CTEST'
#!/bin/bash
if [ "$3" = --show-only=json-v1 ]; then
  cat <<JSON
{"tests": [{"name": "web_one", "command": ["/usr/bin/sh", "/x/tests/support/node.sh", "$STUB_BIN/found-node", "/x/one.mjs"]},
           {"name": "UnitTest.Case", "command": ["/x/build/tests/test_unit"]}]}
JSON
  exit 0
fi
echo "ctest $* with node ${BITPAINT_TEST_NODE:-as found}" >>"$STUB_CALLS"
[ "$2" = "${STUB_FAILS_IN:-}" ] && exec "$STUB_REAL_CTEST" --test-dir "$STUB_FAILING_TREE" "${@:3}"
echo "100% tests passed, 0 tests failed out of 3"
echo "The following tests did not run:"
echo "	3 - Soak.ChosenSeed (Skipped)"
exit 0
CTEST
chmod +x "$work/bin"/* "$work/repo/scripts"/*.sh

# The small tree: a test that passes, one that fails after 20 lines of
# output, one that fails saying nothing.
mkdir "$work/failing"
cat >"$work/failing/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.22)
project(failing NONE)
enable_testing()
add_test(NAME passes COMMAND sh -c "echo all well")
add_test(NAME fails_talking COMMAND sh -c "echo 'first: <no & way>'; for i in $(seq 2 19); do echo line $i; done; echo 'FAIL: the last line'; exit 1")
add_test(NAME fails_silent COMMAND false)
CMAKE
"$real_cmake" -S "$work/failing" -B "$work/failing/build" >/dev/null

run() {
  status=0
  : >"$work/calls"
  (cd "$work/repo" && env PATH="$work/bin:$PATH" BITPAINT_FUZZ_SECONDS=1 STUB_BIN="$work/bin" \
     STUB_CALLS="$work/calls" STUB_REAL_CTEST="$real_ctest" STUB_FAILING_TREE="$work/failing/build" \
     STUB_NODE_VERSION=v20.1.0 "$@" bash scripts/test.sh) >"$work/out" 2>&1 || status=$?
}

echo "== every part passes"
run env
[ "$status" -eq 0 ] || fail "exit $status: $(cat "$work/out")"
last=$(tail -n 1 "$work/out")
[[ $last == "== all passed:"* ]] || fail "the last line is '$last', not the line that says the run passed"
[ "$(grep -c '^== all passed' "$work/out")" -eq 1 ] || fail "the line comes more than once: $(cat "$work/out")"
grep -q "fuzz_one: 7 runs" "$work/out" || fail "the fuzzing stubs did not run: $(cat "$work/out")"
grep -q "^unpacked into build/debian-node$" "$work/calls" ||
  fail "Debian's Node.js was not unpacked into build/debian-node: $(cat "$work/calls")"
grep -q "^ctest --test-dir build .*-R ^(web_one)\$ with node $work/repo/build/debian-node/node$" "$work/calls" ||
  fail "the test run by Node.js did not run again, alone, with Debian's: $(cat "$work/calls")"
[ "$(grep -c "^ctest --test-dir build .* with node as found$" "$work/calls")" -eq 1 ] ||
  fail "build/'s tests did not run once with the Node.js found: $(cat "$work/calls")"
echo "as expected"

echo "== Debian's own Node.js is the one installed"
run env STUB_NODE_VERSION=v18.20.4
[ "$status" -eq 0 ] || fail "exit $status: $(cat "$work/out")"
! grep -q "debian-node" "$work/calls" || fail "the tests ran again with the same Node.js: $(cat "$work/calls")"
grep -q "^== the tests run by Node.js ran with Debian's own, v18.20.4$" "$work/out" ||
  fail "no line says which Node.js they ran with: $(cat "$work/out")"
echo "as expected"

for tree in build build-asan; do
  echo "== tests fail in $tree/"
  run env STUB_FAILS_IN=$tree
  [ "$status" -ne 0 ] || fail "exit 0 although tests failed"
  ! grep -q "all passed" "$work/out" || fail "a failed run says it passed: $(cat "$work/out")"
  # The end: the failed tests in ctest's order, each with its first
  # lines (and the last ones, where there are many); nothing of the test that
  # passed.
  expected="== failed in $tree/:
fails_talking:
   first: <no & way>
   line 2
   line 3
   line 4
   line 5
   line 6
   line 7
   line 8
   line 9
   line 10
   ...
   line 16
   line 17
   line 18
   line 19
   FAIL: the last line
fails_silent:
   (no output)"
  end=$(tail -n "$(echo "$expected" | wc -l)" "$work/out")
  [ "$end" = "$expected" ] || fail "the run ends with
$end
instead of
$expected
(the whole output: $(cat "$work/out"))"
  echo "as expected"
done
