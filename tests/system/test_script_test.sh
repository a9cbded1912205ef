#!/usr/bin/env bash
# scripts/test.sh's own course, with every tool it drives stood in for by a
# stub that only says it ran (no build, no tests, no fuzzing): a run in which
# every part passes ends with one line saying that the whole run passed; a
# run whose last part fails ends with that failure and without the line.
# Usage: test_script_test.sh SOURCE_DIR
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d /tmp/bitpaint-test-script.XXXXXX)
trap 'rm -rf "$work"' EXIT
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
# ctest passes, with ctest's own notice of a skipped test last; in the
# sanitizer tree it fails when asked to.
cat >"$work/bin/ctest" <<'CTEST'
#!/bin/bash
echo "100% tests passed, 0 tests failed out of 3"
echo "The following tests did not run:"
echo "	3 - Soak.ChosenSeed (Skipped)"
[ "$2" = build-asan ] && [ -n "${STUB_ASAN_FAILS:-}" ] && { echo "1 test failed"; exit 8; }
exit 0
CTEST
chmod +x "$work/bin"/* "$work/repo/scripts"/*.sh

run() {
  status=0
  (cd "$work/repo" && env PATH="$work/bin:$PATH" BITPAINT_FUZZ_SECONDS=1 "$@" bash scripts/test.sh) \
    >"$work/out" 2>&1 || status=$?
}

echo "== every part passes"
run env
[ "$status" -eq 0 ] || fail "exit $status: $(cat "$work/out")"
last=$(tail -n 1 "$work/out")
[[ $last == "== all passed:"* ]] || fail "the last line is '$last', not the line that says the run passed"
[ "$(grep -c '^== all passed' "$work/out")" -eq 1 ] || fail "the line comes more than once: $(cat "$work/out")"
grep -q "fuzz_one: 7 runs" "$work/out" || fail "the fuzzing stubs did not run: $(cat "$work/out")"

echo "== the sanitizer tests fail"
run env STUB_ASAN_FAILS=1
[ "$status" -ne 0 ] || fail "exit 0 although the sanitizer tests failed"
! grep -q "all passed" "$work/out" || fail "a failed run says it passed: $(cat "$work/out")"
echo "as expected"
