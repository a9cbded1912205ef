#!/usr/bin/env bash
# The window destroyed from outside (xdotool windowclose, as a crashing
# window manager or a tool does) while the editor runs, with either
# renderer: the program lives on, makes a new window that shows the editor
# with "Save File?" over it, Cancel there goes back to the editor as it was,
# and the program ends by its own exit path. Destroyed again while "Save
# File?" is open, it asks no second time.
# Usage: window_lost_test.sh BITPAINT RUN_DIR
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "$2")
HERE=$(realpath "$(dirname "$0")")
check() { timeout 60 "$PY" "$HERE/picture_check.py" "$@"; }

start_xvfb

# Print the id of a mapped window of the program other than $1.
wait_for_new_window() {
  local old=$1 id="" i
  for ((i = 0; i < 150; i++)); do
    id=$(timeout 5 xdotool search --onlyvisible --name "$WINDOW_NAME" 2>/dev/null | grep -vx "$old" | head -n 1) || true
    [ -n "$id" ] && break
    [ -s exit-code ] && fail "the program ended ($(cat exit-code)) when its window was destroyed: $(tail -n 8 stderr.txt)"
    sleep 0.2
  done
  [ -n "$id" ] || fail "no new window within 30 seconds of the old one's destruction: $(tail -n 8 stderr.txt)"
  echo "$id"
}

for renderer in software accelerated; do
  echo "== $renderer: the window destroyed in the editor ($SECONDS s)"
  make_work_folder "$RUN_DIR" "lost-$renderer"
  export BITPAINT_RENDERER=$renderer
  start_program 120 "$BITPAINT"
  window=$(wait_for_window)
  skip_startup "$window"
  timeout 10 xdotool mousemove --window "$window" 5 5 2>/dev/null || true
  sleep 0.3
  editor=$(screenshot)

  timeout 10 xdotool windowclose "$window"
  window=$(wait_for_new_window "$window")
  sleep 1
  [ ! -s exit-code ] || fail "the program ended after making its new window: $(tail -n 8 stderr.txt)"
  timeout 10 xdotool windowfocus "$window" 2>/dev/null || true
  asked=$(screenshot)
  check main "$asked" || fail "the new window does not show the main screen"
  ! check same "$editor" "$asked" || fail "the new window shows no question over the editor"
  timeout 20 import -window "$window" "$TMP_ROOT/new-window.png"
  check window "$TMP_ROOT/new-window.png" "$asked" 2 2 || fail "the new window does not show the picture"
  # Cancel (Alt+C): the editor as it was.
  timeout 10 xdotool key alt+c
  sleep 0.5
  back=$(screenshot)
  check same "$editor" "$back" || fail "Cancel at the question did not give the editor back as it was"

  echo "== $renderer: destroyed again while Save File? is open ($SECONDS s)"
  close_window "$window"
  sleep 0.5
  asked_again=$(screenshot)
  check same "$asked" "$asked_again" || fail "the close button did not ask Save File? again"
  timeout 10 xdotool windowclose "$window"
  window=$(wait_for_new_window "$window")
  sleep 1
  timeout 10 xdotool windowfocus "$window" 2>/dev/null || true
  still=$(screenshot)
  check same "$asked" "$still" || fail "the question is not as it was in the newest window"
  # No (Alt+N) ends the program at once after a close request.
  timeout 10 xdotool key alt+n
  code=$(wait_for_exit 20) || fail "No at Save File? did not end the program"
  [ "$code" -eq 0 ] || fail "exit code $code, expected 0: $(tail -n 20 stderr.txt)"
  ! grep -q "X Error\|BadWindow\|BadDrawable" stderr.txt || fail "X errors reported: $(cat stderr.txt)"
  wait_for_no_window
done
echo "PASS: a destroyed window is a close request answered in a new window"
