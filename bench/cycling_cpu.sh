#!/usr/bin/env bash
# What colour cycling costs the window: the share of one processor core the
# program uses at its main screen at rest, and then cycling four ranges (K),
# side by side in one run on the software framebuffer renderer, on a virtual
# X display. Only the colour table changes while it cycles, so the goal is a
# difference of at most 1% of a core. Prints both shares (processor time of
# all threads, in nanoseconds, from /proc/PID/task/*/schedstat) with the
# wakeups a second, the difference and the ratio cycling / at rest.
# Usage: bench/cycling_cpu.sh [BITPAINT [RUN_DIR [SECONDS]]]
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/system/xvfb_lib.sh
source "$here/../tests/system/xvfb_lib.sh"
BITPAINT=$(realpath "${1:-$here/../build/run/bitpaint}")
RUN_DIR=$(realpath "${2:-$(dirname "$BITPAINT")}")
SPAN=${3:-10}
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

# shellcheck source=process_share.sh
source "$here/process_share.sh"

start_xvfb
make_work_folder "$RUN_DIR" cycling-cpu
start_program $((SPAN * 3 + 120)) "$BITPAINT"
window=$(wait_for_editor)
settle 0.3
# The set saved as HERO.PCX, four ranges beside it, opened again.
save_hero_with_cycles
file_item 1
enter_name HERO.PCX
xdo mousemove --window "$window" 20 20
settle 2
read -r rest rest_wakeups < <(stretch "$(program_pid)")
xdo key k
settle 1
read -r cycling cycling_wakeups < <(stretch "$(program_pid)")
xdo key k
awk -v r="$rest" -v c="$cycling" -v rw="$rest_wakeups" -v cw="$cycling_wakeups" 'BEGIN {
  printf "at rest at the main screen          %6.3f%% of one core, %5.1f wakeups a second\n", r, rw
  printf "cycling 4 ranges (K)                %6.3f%% of one core, %5.1f wakeups a second\n", c, cw
  printf "cost of cycling                     %6.3f%% of one core (goal: at most 1%%)\n", c - r
  if (r > 0) printf "ratio cycling / at rest             %6.2f\n", c / r
}'
code=$(drive_to_exit "$window") || exit 1
echo "exit code $code"
