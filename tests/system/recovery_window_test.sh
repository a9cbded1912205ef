#!/usr/bin/env bash
# Recovery of unsaved work in a real window on a virtual X display: colour 4
# picked, editor cells painted with clicks and a drag, the journal waited for
# in .bitpaint-recovery, the program killed with SIGKILL. Started again in the
# same folder, it asks "Recover unsaved work?" after the start-up (kept as a
# screenshot); Enter (Yes), then Exit, Yes to "Save File?", REC.PCX in Save
# As. The exit code is 0, no journal is left, and REC.PCX read with Pillow
# holds the painted pixels in colour 4 in sprite 0 and nothing else.
# With "drag", a killed drag: one cell clicked, then, 1.5 s later, the button
# pressed and the pointer dragged across 39 cells for about 4 s and held
# there, still pressed, for 1.5 s more when the kill comes; the recovered set
# holds the cell and the whole stroke so far.
# With "mirror", the same drag mirrored left-right (M first): the recovered
# set holds each cell and its mirror image (column k and 23 - k).
# With "move", three cells clicked in row 0, the select tool's box marked
# around them (S, a drag), and a drag from its middle cell down to row 5,
# held there, still pressed, for 1.5 s when the kill comes: the recovered
# set holds the three cells in row 5 and none in row 0.
# Usage: recovery_window_test.sh BITPAINT RUN_DIR [PICTURE_DIR] [drag|mirror|move]
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "$2")
PICTURE_DIR=${3:-}
MODE=${4:-strokes}


start_xvfb
make_work_folder "$RUN_DIR" "recovery-$MODE"
[ -s DEFAULT.PAL ] || fail "no DEFAULT.PAL in the run folder $RUN_DIR"

start_program 150 "$BITPAINT"
window=$(wait_for_editor)
settle 0.3
# The name of the first journal in .bitpaint-recovery, or nothing.
first_journal() {
  local journal
  for journal in .bitpaint-recovery/*.journal; do
    [ -e "$journal" ] && { echo "$journal"; break; }
  done
  return 0
}

echo "== painting ($SECONDS s)"
at "$window" $((158 + 5 * 4 + 2)) $((158 + 2))
xdo click 1
settle
painted=()
if [ "$MODE" = move ]; then
  for k in 0 1 2; do
    cell "$k" 0
    xdo click 1
    settle
  done
  xdo key s
  settle
  cell 0 0
  xdo mousedown 1
  settle
  cell 1 0
  cell 2 0
  xdo mouseup 1
  settle 0.5
  cell 1 0
  xdo mousedown 1
  for j in 1 2 3 4 5; do sleep 0.2; cell 1 "$j"; done
  painted+=("0,5" "1,5" "2,5")
  echo "== held still, the button pressed ($SECONDS s)"
  sleep 1.5
  journal=$(first_journal)
  [ -n "$journal" ] || fail "no journal in .bitpaint-recovery during the move"
  size=$(stat -c %s "$journal")
elif [ "$MODE" = drag ] || [ "$MODE" = mirror ]; then
  if [ "$MODE" = mirror ]; then
    xdo key m
    settle
  fi
  cell 0 0
  xdo click 1
  painted+=("0,0")
  sleep 1.5
  # Along row 5, then down column 23: each move paints the next cell.
  cell 0 5
  xdo mousedown 1
  painted+=("0,5")
  for k in $(seq 1 23); do sleep 0.1; cell "$k" 5; painted+=("$k,5"); done
  for j in $(seq 6 20); do sleep 0.1; cell 23 "$j"; painted+=("23,$j"); done
  echo "== held still, the button pressed ($SECONDS s)"
  sleep 1.5
  journal=$(first_journal)
  [ -n "$journal" ] || fail "no journal in .bitpaint-recovery during the drag"
  size=$(stat -c %s "$journal")
  if [ "$MODE" = mirror ]; then
    for c in "${painted[@]}"; do painted+=("$((23 - ${c%,*})),${c#*,}"); done
  fi
else
  for c in "0 0" "5 2" "23 23"; do
    read -r k j <<<"$c"
    cell "$k" "$j"
    xdo click 1
    settle
    painted+=("$k,$j")
  done
  cell 2 10
  xdo mousedown 1
  settle
  for k in 3 4 5 6 7 8; do cell "$k" 10; done
  xdo mouseup 1
  settle 0.5
  for k in 2 3 4 5 6 7 8; do painted+=("$k,10"); done

  # The journal holds every stroke once its size stays the same for a second.
  journal=""
  for ((t = 0; t < 100; t++)); do
    journal=$(first_journal)
    [ -n "$journal" ] && break
    sleep 0.1
  done
  [ -n "$journal" ] || fail "no journal in .bitpaint-recovery after painting"
  size=-1
  for ((t = 0; t < 50; t++)); do
    now=$(stat -c %s "$journal")
    [ "$now" = "$size" ] && break
    size=$now
    sleep 1
  done
fi
echo "== killing the program with its journal of $size bytes ($SECONDS s)"
kill -KILL "$(program_pid)"
code=$(wait_for_exit 10) || fail "the killed program did not end"
[ "$code" = 137 ] || fail "the killed program ended with $code, not by SIGKILL"
# The X server still holds the button of the killed drag.
if [ "$MODE" != strokes ]; then xdo mouseup 1; fi
wait_for_no_window
[ -f "$journal" ] || fail "the kill took the journal with it"

echo "== starting again ($SECONDS s)"
start_program 150 "$BITPAINT"
window=$(wait_for_editor)
settle 1
shot=$(screenshot)
[ -n "$PICTURE_DIR" ] && mkdir -p "$PICTURE_DIR" && cp "$shot" "$PICTURE_DIR/recovery-window-offer${MODE/strokes/}.png"
xdo key Return
settle 0.5
xdo key alt+x
settle 0.5
xdo key alt+y
settle 0.5
xdo type REC.PCX
xdo key Return
wait_for_file REC.PCX 10 || fail "REC.PCX was not saved: $(tail -n 5 stderr.txt)"
settle 0.5
xdo key space
code=$(wait_for_exit 20) || code=$(drive_to_exit "$window")
[ "$code" = 0 ] || fail "the program ended with $code"
[ ! -e .bitpaint-recovery ] || fail "a journal was left after Exit: $(ls -a .bitpaint-recovery)"

timeout 60 "$PY" "$LIB_DIR/session_check.py" pixels REC.PCX "${painted[@]}" ||
  fail "the saved sheet does not hold the recovered set"
echo "recovered in the window ($SECONDS s)"
