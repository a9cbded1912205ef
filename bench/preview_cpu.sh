#!/usr/bin/env bash
# What the preview (P) costs the window at rest: the program's wakeups (the
# voluntary context switches of all its threads) and its share of one
# processor core over a stretch at the main screen at rest, then with the
# preview playing Quick Animate's "1-2" at the players' start speed (a frame
# every 99,552 us), side by side in one run on the software framebuffer
# renderer, on a virtual X display. The goal: one wakeup a frame, no other;
# prints both stretches, the wakeups a second with the preview against the
# frames a second (1.00: a wakeup for each frame and none besides), and the
# shares of a core with the preview and at rest.
# Usage: bench/preview_cpu.sh [BITPAINT [RUN_DIR [SECONDS]]]
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/system/xvfb_lib.sh
source "$here/../tests/system/xvfb_lib.sh"
BITPAINT=$(realpath "${1:-$here/../build/run/bitpaint}")
RUN_DIR=$(realpath "${2:-$(dirname "$BITPAINT")}")
SPAN=${3:-20}
FRAME_US=99552
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

# shellcheck source=process_share.sh
source "$here/process_share.sh"

start_editor_in "$RUN_DIR" preview-cpu "$BITPAINT"
window=$(wait_for_editor)
settle 0.3
# Quick Animate of 1-2, ended at once: the sequence P plays.
xdo key alt+a
settle
xdo key Return
settle 0.4
xdo type 1-2
xdo key Return
settle 0.5
xdo key Escape
settle 0.5
xdo mousemove --window "$window" 20 20
settle 2
read -r rest_share rest_wakeups < <(stretch "$(program_pid)")
xdo key p
settle 1
read -r preview_share preview_wakeups < <(stretch "$(program_pid)")
xdo key p
settle 0.5
awk -v rs="$rest_share" -v rw="$rest_wakeups" -v ps="$preview_share" -v pw="$preview_wakeups" -v f="$FRAME_US" 'BEGIN {
  frames = 1e6 / f
  printf "at rest at the main screen      %7.4f%% of one core, %6.2f wakeups a second\n", rs, rw
  printf "the preview playing (P)         %7.4f%% of one core, %6.2f wakeups a second\n", ps, pw
  printf "frames a second                 %6.2f\n", frames
  printf "ratio wakeups / frames          %6.2f (goal: 1.00)\n", pw / frames
  printf "cost of the preview             %7.4f%% of one core\n", ps - rs
  if (rs > 0) printf "ratio preview / at rest         %6.2f\n", ps / rs
}'
quit_unsaved "$window"
