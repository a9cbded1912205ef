#!/usr/bin/env bash
# The start-up animations' pace in a real window on a virtual X display, as
# ratios to the pace their waits ask for (see bench/startup_pace.cpp).
# Usage: bench/startup_pace.sh [BENCH_STARTUP_PACE [RUN_DIR]]
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/system/xvfb_lib.sh
source "$here/../tests/system/xvfb_lib.sh"
PACE=$(realpath "${1:-$here/../build/bench/bench_startup_pace}")
RUN_DIR=$(realpath "${2:-$here/../build/run}")
start_xvfb
make_work_folder "$RUN_DIR" pace
timeout 120 "$PACE"
