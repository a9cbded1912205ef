#!/usr/bin/env bash
# The program in a real window on a virtual X display, driven by xdotool:
# the refusal without a display and its cause, the window's 4:3 size, one
# window made and mapped once with either renderer, keys and clicks
# reaching the program, the screenshot key, Alt+Enter kept from the program,
# the close button and SIGTERM leading to the program's own exit, a close
# request or SIGHUP while a dialog is open ending in "Save File?" (with
# standard output closed for SIGHUP), pointer moves over "Save File?" waking
# the program once each with the arrow shown where they end, and mode 3 shown in the terminal the
# program was started from.
# Usage: window_test.sh BITPAINT [DATA_DIR]
# DATA_DIR holds the data files (the build's run folder); without it, those
# installed beside the program (../share/bitpaint): an installed program such
# as /usr/bin/bitpaint is tested as it is.
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "${2:-$(dirname "$BITPAINT")/../share/bitpaint}")
[ -s "$RUN_DIR/DEFAULT.PAL" ] || fail "no DEFAULT.PAL in $RUN_DIR"
HERE=$(realpath "$(dirname "$0")")
check() { timeout 60 "$PY" "$HERE/picture_check.py" "$@"; }

start_xvfb

echo "== without a display there is no mouse: the refusal and its cause, display untouched ($SECONDS s)"
make_work_folder "$RUN_DIR" nodisplay
# A display number nobody serves.
unused=$((${DISPLAY#:} + 17))
while [ -e "/tmp/.X11-unix/X$unused" ]; do unused=$((unused + 1)); done
refusal_cases=(
  "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER|DISPLAY is not set (nor WAYLAND_DISPLAY)"
  "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:$unused|DISPLAY=:$unused does not answer"
  "env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 DISPLAY=:$unused|DISPLAY=:$unused does not answer"
  "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=nonsense|the video driver in SDL_VIDEODRIVER=nonsense did not start"
)
for refusal in "${refusal_cases[@]}"; do
  environment=${refusal%%|*}
  reason="bitpaint: no display could be opened: ${refusal#*|}"
  code=0
  $environment timeout 30 "$BITPAINT" >stdout.txt 2>stderr.txt || code=$?
  [ "$code" -eq 1 ] || fail "exit code $code with $environment, expected 1"
  printf 'This program requires a mouse - mouse driver not loaded.\n' | cmp -s - stdout.txt ||
    fail "unexpected standard output with $environment: $(cat stdout.txt)"
  # The cause in one line, and nothing else (no library's own complaint).
  printf '%s\n' "$reason" | cmp -s - stderr.txt ||
    fail "unexpected standard error with $environment: $(cat stderr.txt)"
done

echo "== the start-up: the opening, the title, a key skips each, no key reaches the editor ($SECONDS s)"
make_work_folder "$RUN_DIR" startup
start_program 90 "$BITPAINT"
window=$(wait_for_window)
xdotool windowfocus "$window"
# The pointer over the pixel editor: Enter would paint there and the arrows
# move its cursor, had they reached the editor.
at "$window" 60 100 0.3
wait_for_phase "$window" 10 opening "the opening did not play"
xdotool key space
wait_for_phase "$window" 20 title "a key did not end the opening, or the title did not follow"
sleep 1
wait_for_phase "$window" 2 title "the title did not wait for a key"
xdotool key Return
sleep 0.3
# Pressed while the title fades: dropped before the editor starts.
xdotool key Right Right Down Return alt+f
wait_for_phase "$window" 20 editor "the editor did not appear after the title"
sleep 0.5
untouched=$(screenshot)
cp "$untouched" "$TMP_ROOT/untouched.png"
xdotool key Right
sleep 0.5
moved=$(screenshot)
! check same "$untouched" "$moved" || fail "an arrow key does not show in the editor, so the check proves nothing"
code=$(drive_to_exit "$window") || exit 1
[ "$code" -eq 0 ] || fail "exit code $code after the start-up test, expected 0"

echo "== the close button in the opening, SIGTERM in the title: the program ends at once ($SECONDS s)"
make_work_folder "$RUN_DIR" startup-close
start_program 60 "$BITPAINT"
window=$(wait_for_window)
wait_for_phase "$window" 10 opening "the opening did not play"
close_window "$window"
code=$(wait_for_exit 5) || fail "closing the window during the opening did not end the program"
[ "$code" -eq 0 ] || fail "exit code $code after closing the window in the opening, expected 0"
make_work_folder "$RUN_DIR" startup-term
start_program 60 "$BITPAINT"
window=$(wait_for_window)
xdotool windowfocus "$window"
wait_for_phase "$window" 10 opening "the opening did not play"
xdotool key space
wait_for_phase "$window" 20 title "the title did not follow the opening"
kill -TERM "$(program_pid)"
code=$(wait_for_exit 5) || fail "SIGTERM during the title did not end the program"
[ "$code" -eq 0 ] || fail "exit code $code after SIGTERM in the title, expected 0"

echo "== the window: 4:3 size, screenshots, Alt+Enter, a key, the close button ($SECONDS s)"
make_work_folder "$RUN_DIR" window
echo "not a screenshot" >bitpaint-0001.png
start_program 90 "$BITPAINT"
window=$(wait_for_window)
skip_startup "$window"
read -r width height < <(window_size "$window")
[ $((width * 3)) -eq $((height * 4)) ] || fail "window is ${width}x${height}, not 4:3"
[ "$width" -ge 640 ] || fail "window is only ${width} wide"
# Below the picture's natural size nothing is readable: the window tells the
# window manager so (once the program has set up the window it mapped).
for ((i = 0; i < 50; i++)); do
  hints=$(timeout 10 xprop -id "$window" WM_NORMAL_HINTS) || true
  grep -q "program specified minimum size: 320 by 240" <<<"$hints" && break
  sleep 0.1
done
grep -q "program specified minimum size: 320 by 240" <<<"$hints" ||
  fail "the window does not ask for a minimum size of 320 by 240: $hints"
xdotool windowfocus "$window"
at "$window" 240 50 0.3
first=$(screenshot)
[ "$first" = bitpaint-0002.png ] || fail "screenshot written as $first, expected bitpaint-0002.png"
grep -qxF "bitpaint: screenshot saved as $first in $(pwd -P)" stderr.txt ||
  fail "the screenshot's line does not name the folder $(pwd -P): $(grep screenshot stderr.txt)"
# The editor as it stands after a start-up that no key got through: the same
# as after the start-up test above.
check same "$first" "$TMP_ROOT/untouched.png" || fail "keys pressed during the start-up reached the editor"
[ "$(cat bitpaint-0001.png)" = "not a screenshot" ] || fail "an existing file was overwritten"
[ "$(check size "$first")" = "320 200" ] || fail "screenshot is $(check size "$first"), not 320x200"
[ "$(check colours "$first")" -ge 2 ] || fail "screenshot has a single colour"
timeout 20 import -window "$window" window.png
check window window.png "$first" 240 50 || fail "the window does not show the screenshot's picture"
[ "$(identify -format '%w %h' "$first")" = "320 200" ] || fail "ImageMagick reads another size"

xdotool key alt+Return
sleep 0.5
xdotool key alt+Return
sleep 0.5
[ ! -s exit-code ] || fail "the program ended after Alt+Enter"
second=$(screenshot)
check same "$first" "$second" || fail "the program saw Alt+Enter"
# Full screen and back: the window shows the picture as before.
timeout 20 import -window "$window" window2.png
check window window2.png "$second" 240 50 || fail "after Alt+Enter twice the window no longer shows the picture"

# A key reaches the program: Alt+F changes what it shows.
xdotool key alt+f
sleep 0.5
third=$(screenshot)
! check same "$second" "$third" || fail "the program did not react to Alt+F"
code=$(drive_to_exit "$window") || exit 1
[ "$code" -eq 0 ] || fail "exit code $code after the close button, expected 0: $(tail -n 30 stderr.txt)"

echo "== made and mapped once, with its first picture; the automatic choice uses no OpenGL ($SECONDS s)"
# Where OpenGL is a software rasteriser (as on Xvfb) the window draws in SDL's
# framebuffer: no rasteriser threads. Asked for, the accelerated renderer
# shows the same picture. Either way one window is made and mapped once.
for renderer in "" accelerated; do
  make_work_folder "$RUN_DIR" "renderer-${renderer:-automatic}"
  rm -f maps.stop
  timeout 120 "$PY" "$HERE/x11_maps.py" maps.stop 110 >maps.txt &
  end_on_exit $!
  watcher=$!
  for ((i = 0; i < 50; i++)); do grep -q watching maps.txt 2>/dev/null && break; sleep 0.1; done
  BITPAINT_RENDERER=$renderer start_program 90 "$BITPAINT"
  window=$(wait_for_window)
  skip_startup "$window"
  xdotool windowfocus "$window"
  at "$window" 100 60 0.3
  shot=$(screenshot)
  timeout 20 import -window "$window" window.png
  check window window.png "$shot" 100 60 || fail "with renderer '${renderer:-automatic}' the window does not show the picture"
  threads=$(awk '/^Threads:/ {print $2}' "/proc/$(program_pid)/status")
  if [ -z "$renderer" ]; then
    [ "$threads" -eq 1 ] || fail "the automatic choice on Xvfb runs $threads threads, expected 1 (no OpenGL)"
  fi
  code=$(drive_to_exit "$window") || exit 1
  [ "$code" -eq 0 ] || fail "exit code $code with renderer '${renderer:-automatic}': $(tail -n 30 stderr.txt)"
  sleep 0.3
  touch maps.stop
  wait "$watcher" || true
  # SDL's OpenGL start makes (and never maps) a small window of its own to
  # ask the server; only windows of a picture's size count.
  made=$(awk '$1 == "create" { split($3, size, "x"); if (size[1] >= 320) n++ } END { print n + 0 }' maps.txt)
  mapped=$(grep -c '^map' maps.txt || true)
  if [ "$made" -ne 1 ] || [ "$mapped" -ne 1 ]; then
    fail "with renderer '${renderer:-automatic}' $made windows were made and $mapped mapped, expected one each"
  fi
done

echo "== a click, then SIGTERM ($SECONDS s)"
make_work_folder "$RUN_DIR" click
start_program 90 "$BITPAINT"
window=$(wait_for_window)
skip_startup "$window"
xdotool windowfocus "$window"
at "$window" 12 4 0.3
before=$(screenshot)
xdotool click 1
sleep 0.5
after=$(screenshot)
! check same "$before" "$after" || fail "the program did not react to a click"
xdotool key Escape
sleep 0.5
before=$(screenshot)
# SIGTERM does not end the program; it asks it to exit, which it answers with
# a question or by ending on its own exit path.
kill -TERM "$(program_pid)"
sleep 1
if [ -s exit-code ]; then
  [ "$(cat exit-code)" -eq 0 ] || fail "exit code $(cat exit-code) after SIGTERM, expected 0: $(tail -n 30 stderr.txt)"
else
  after=$(screenshot)
  ! check same "$before" "$after" || fail "the program did not answer SIGTERM"
  code=$(drive_to_exit "$window") || exit 1
  [ "$code" -eq 0 ] || fail "exit code $code after SIGTERM, expected 0: $(tail -n 30 stderr.txt)"
fi

# Open the Save As form with the keyboard and make sure it is up.
open_save_as() {
  local window=$1 before after
  skip_startup "$window"
  xdotool windowfocus "$window"
  at "$window" 240 50 0.3
  before=$(screenshot)
  xdotool key alt+f
  sleep 0.3
  xdotool key Down Down Down Return
  sleep 0.5
  after=$(screenshot)
  ! check same "$before" "$after" || fail "the Save As form did not open"
  xdotool type --delay 50 KEPT
  sleep 0.3
}

# With the form up a request to close reaches "Save File?": No (Alt+N), which
# the form itself would ignore, ends the program without a further key.
answer_no_and_expect_exit() {
  local what=$1 shot code
  shot=$(screenshot)
  xdotool key alt+n
  code=$(wait_for_exit 10) || fail "after $what with a dialog open, No did not end the program"
  [ "$code" -eq 0 ] || fail "exit code $code after $what, expected 0: $(tail -n 30 stderr.txt)"
  if [ -e KEPT ] || [ -e KEPT.PCX ]; then fail "the form cancelled by $what saved a file"; fi
  wait_for_no_window
}

echo "== a dialog open, then the close button: Save File? ($SECONDS s)"
make_work_folder "$RUN_DIR" closedialog
start_program 90 "$BITPAINT"
window=$(wait_for_window)
open_save_as "$window"
close_window "$window"
sleep 1
[ ! -s exit-code ] || fail "the program ended at once on the close button"
answer_no_and_expect_exit "the close button"

echo "== pointer moves over Save File?: one wakeup a move, the arrow where they end ($SECONDS s)"
make_work_folder "$RUN_DIR" movesdialog
start_program 90 "$BITPAINT"
window=$(wait_for_editor)
read -r W H < <(window_size "$window")
close_window "$window"
sleep 1
# The program's wakeups: the voluntary context switches of all its threads.
wakeups() { awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }' /proc/"$(program_pid)"/task/*/status; }
moves=40
before=$(wakeups)
for ((i = 0; i < moves; i++)); do
  wx=$((W / 4 + i * W / 80))
  wy=$((H / 2 + i % 2 * H / 50))
  xdotool mousemove --window "$window" "$wx" "$wy"
  sleep 0.03
done
sleep 0.5
woken=$(($(wakeups) - before))
echo "$woken wakeups for $moves pointer moves"
# Each move wakes the program once, and its picture goes to the display
# without a wait for the server's answer (which would be a second wakeup).
[ "$woken" -le $((moves + moves / 4)) ] || fail "$woken wakeups for $moves pointer moves"
timeout 20 import -window "$window" moved.png || fail "cannot capture the window"
check arrow moved.png "$wx" "$wy" || fail "the arrow is not shown where the pointer went"
answer_no_and_expect_exit "the close button"

echo "== a dialog open, then SIGTERM: Save File? ($SECONDS s)"
make_work_folder "$RUN_DIR" termdialog
start_program 90 "$BITPAINT"
window=$(wait_for_window)
open_save_as "$window"
kill -TERM "$(program_pid)"
sleep 1
[ ! -s exit-code ] || fail "the program ended at once on SIGTERM"
answer_no_and_expect_exit "SIGTERM"

echo "== standard output closed, a dialog open, then SIGHUP: Save File? ($SECONDS s)"
make_work_folder "$RUN_DIR" hupdialog
start_program --stdout-closed 90 "$BITPAINT"
window=$(wait_for_window)
open_save_as "$window"
kill -HUP "$(program_pid)"
sleep 1
[ ! -s exit-code ] || fail "the program ended at once on SIGHUP: $(tail -n 30 stderr.txt)"
answer_no_and_expect_exit "SIGHUP"
! grep -q "Thank you" stderr.txt || fail "the closing screen went to standard error"

if command -v tmux >/dev/null; then
  echo "== started from a terminal: mode 3 is that terminal and stays after the exit ($SECONDS s)"
  make_work_folder "$RUN_DIR" terminal
  socket="bitpaint-test-$$"
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$PWD' && '$BITPAINT' 2>stderr.txt; echo \$? >exit-code.tmp; mv exit-code.tmp exit-code; sleep 120"
  trap 'tmux -L "$socket" kill-server 2>/dev/null || true; cleanup' EXIT
  window=$(wait_for_window)
  skip_startup "$window"
  xdotool windowfocus "$window"
  sleep 0.3
  xdotool key alt+f
  code=$(wait_for_exit 3) || code=$(drive_to_exit "$window") ||
    fail "started from a terminal, the program did not end: $(tmux -L "$socket" capture-pane -p -t 0)"
  [ "$code" -eq 0 ] || fail "exit code $code when started from a terminal, expected 0: $(tail -n 30 stderr.txt)"
  sleep 0.3
  tmux -L "$socket" capture-pane -p -t 0 >pane.txt
  tmux -L "$socket" capture-pane -p -e -t 0 >pane-colours.txt
  grep -q "Thank you for using Bitpaint!" pane.txt || fail "the closing screen is not in the terminal: $(cat pane.txt)"
  grep -q "╒═══" pane.txt || fail "the closing screen's box is not in the terminal"
  grep -q "░▒▓███" pane.txt || fail "the closing screen's shading is not in the terminal"
  grep -q $'\e\[[0-9;]*44m' pane-colours.txt || fail "the closing screen is not white on blue"
  ! xdotool search --onlyvisible --name "$WINDOW_NAME" >/dev/null 2>&1 || fail "the window stayed open in mode 3"
fi

echo "window tests passed ($SECONDS s)"
