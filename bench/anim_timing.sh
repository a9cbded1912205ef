#!/usr/bin/env bash
# The players' frame timing and idle processor use in a real window on a
# virtual X display (see bench/anim_timing.cpp for what is measured).
# Usage: bench/anim_timing.sh [BENCH_ANIM_TIMING [START_SECONDS [LONGEST_SECONDS]]]
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/system/xvfb_lib.sh
source "$here/../tests/system/xvfb_lib.sh"
BENCH=$(realpath "${1:-$here/../build/bench/bench_anim_timing}")
start_xvfb
cd "$TMP_ROOT"
# The run takes about START + 2 + 2 * LONGEST seconds; the timeout is only a
# guard against a hang.
timeout 300 "$BENCH" "${2:-4}" "${3:-21}"
