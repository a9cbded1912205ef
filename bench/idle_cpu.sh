#!/usr/bin/env bash
# How much of one processor core the program uses while it waits for the user:
# at the title's "Press a key" (its colours still cycling), at its main screen
# and in a dialog, in a window on a virtual X display.
# Reads utime+stime from /proc/PID/stat over a stretch of seconds and prints
# the share of one core, and the memory the program holds (VmRSS of
# /proc/PID/status) at the end of the stretch. Target: at most 2%.
# Target at the title: well below one core (it redraws the whole picture
# for every step of the colours).
# Usage: bench/idle_cpu.sh [BITPAINT [RUN_DIR [SECONDS]]]
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/system/xvfb_lib.sh
source "$here/../tests/system/xvfb_lib.sh"
BITPAINT=$(realpath "${1:-$here/../build/run/bitpaint}")
RUN_DIR=$(realpath "${2:-$(dirname "$BITPAINT")}")
SPAN=${3:-10}
TICKS=$(getconf CLK_TCK)

cpu_ticks() {  # utime + stime of process $1, in clock ticks
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

resident_kib() {  # resident memory of process $1, in KiB
  awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"
}

# Print the share of one core that process $1 uses over $SPAN seconds, and
# its resident memory at the end.
measure() {
  local pid=$1 label=$2 t0 t1 c0 c1 rss
  c0=$(cpu_ticks "$pid")
  t0=$(date +%s%N)
  sleep "$SPAN"
  c1=$(cpu_ticks "$pid")
  t1=$(date +%s%N)
  rss=$(resident_kib "$pid")
  awk -v c=$((c1 - c0)) -v hz="$TICKS" -v ns=$((t1 - t0)) -v label="$label" -v rss="$rss" \
    'BEGIN { printf "%-40s %6.2f%% of one core (%d ticks in %.1f s), %.1f MiB resident\n", label, 100 * c / hz / (ns / 1e9), c, ns / 1e9, rss / 1024 }'
}

start_xvfb
make_work_folder "$RUN_DIR" idle
start_program $((SPAN * 3 + 120)) "$BITPAINT"
window=$(wait_for_window)
xdotool windowfocus "$window"
xdotool mousemove --window "$window" 480 360
# A key ends the opening; the title then runs until "Press a key" (about
# 4.3 s after it starts) and waits there, cycling its colours.
wait_for_phase "$window" 10 opening "the opening did not play"
xdotool key space
wait_for_phase "$window" 20 title "the title did not follow the opening"
sleep 5
measure "$(program_pid)" "waiting at the title's Press a key"
xdotool key space
wait_for_phase "$window" 20 editor "the editor did not follow the title"
sleep 2
measure "$(program_pid)" "waiting at the main screen"
# The close button asks "Save File?": the program waits in that dialog.
close_window "$window"
sleep 1
measure "$(program_pid)" "waiting in the Save File? dialog"
code=$(drive_to_exit "$window") || exit 1
echo "exit code $code"
