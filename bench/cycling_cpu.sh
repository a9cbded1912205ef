#!/usr/bin/env bash
# What colour cycling costs the window: the share of one processor core the
# program uses at its main screen at rest, and then cycling four ranges (K),
# side by side in one run on the software framebuffer renderer, on a virtual
# X display. Only the colour table changes while it cycles, so the goal is a
# difference of at most 1% of a core. Prints both shares, the difference and
# the ratio cycling / at rest.
# Usage: bench/cycling_cpu.sh [BITPAINT [RUN_DIR [SECONDS]]]
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/system/xvfb_lib.sh
source "$here/../tests/system/xvfb_lib.sh"
BITPAINT=$(realpath "${1:-$here/../build/run/bitpaint}")
RUN_DIR=$(realpath "${2:-$(dirname "$BITPAINT")}")
SPAN=${3:-10}
TICKS=$(getconf CLK_TCK)
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

cpu_ticks() {  # utime + stime of process $1, in clock ticks
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

# Prints the share of one core (in per cent) process $1 uses over $SPAN seconds.
share() {
  local pid=$1 t0 t1 c0 c1
  c0=$(cpu_ticks "$pid")
  t0=$(date +%s%N)
  sleep "$SPAN"
  c1=$(cpu_ticks "$pid")
  t1=$(date +%s%N)
  awk -v c=$((c1 - c0)) -v hz="$TICKS" -v ns=$((t1 - t0)) 'BEGIN { printf "%.3f", 100 * c / hz / (ns / 1e9) }'
}


start_xvfb
make_work_folder "$RUN_DIR" cycling-cpu
start_program $((SPAN * 3 + 120)) "$BITPAINT"
window=$(wait_for_editor)
settle 0.3
# The set saved as HERO.PCX, four ranges beside it, opened again.
file_item 4
enter_name HERO.PCX
wait_for_file HERO.PCX.bitpaint 10 || fail "HERO.PCX.bitpaint was not written"
for range in 16-31@10 32-47@8 48-63@12.5:pingpong 64-95@5:reverse; do
  printf '\n[cycle]\nrange = %s\non = yes\n' "$range" >>HERO.PCX.bitpaint
done
file_item 1
enter_name HERO.PCX
xdo mousemove --window "$window" 20 20
settle 2
rest=$(share "$(program_pid)")
xdo key k
settle 1
cycling=$(share "$(program_pid)")
xdo key k
awk -v r="$rest" -v c="$cycling" 'BEGIN {
  printf "at rest at the main screen          %6.3f%% of one core\n", r
  printf "cycling 4 ranges (K)                %6.3f%% of one core\n", c
  printf "cost of cycling                     %6.3f%% of one core (goal: at most 1%%)\n", c - r
  if (r > 0) printf "ratio cycling / at rest             %6.2f\n", c / r
}'
code=$(drive_to_exit "$window") || exit 1
echo "exit code $code"
