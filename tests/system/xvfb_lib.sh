# shellcheck shell=bash
# Shared helpers for the scripts that run the program in a real window on a
# virtual X display. Source it; it sets TMP_ROOT (a folder removed on exit),
# LIB_DIR (this folder, with the Python checks), PY (the Python to run them
# with) and WINDOW_NAME, and ends what it started on exit. The helpers take
# what they work on as arguments and print what they find.
set -euo pipefail

LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PY=/usr/bin/python3
[ -x "$PY" ] || PY=python3
# The program's window by its title: "Bitpaint" during the start-up, then
# "Bitpaint - " and the name of the set.
WINDOW_NAME='^Bitpaint( - .*)?$'

TMP_ROOT=$(mktemp -d /tmp/bitpaint-window.XXXXXX)
# What the helpers started, for the cleanup: the X server, and the shells
# that watch the programs.
_xvfb_pid=""
_child_pids=()

cleanup() {
  local pid
  for pid in "${_child_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  if [ -n "$_xvfb_pid" ]; then
    kill "$_xvfb_pid" 2>/dev/null || true
    wait "$_xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$TMP_ROOT"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# keep_picture FOLDER FILE NAME: a copy of FILE as FOLDER/NAME.png for a person
# to look at, when the build gave a FOLDER; a copy that fails fails nothing.
keep_picture() {
  local folder=$1 file=$2 name=$3
  if [ -n "$folder" ]; then mkdir -p "$folder" && cp "$file" "$folder/$name.png"; fi || true
}

# In a sanitizer build, the display libraries that SDL loads and unloads
# again leave blocks that the leak checker cannot even name; the program's own
# memory is checked by the unit tests on SDL's display-less driver.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# xdotool with a time limit: a call that fails or hangs fails the test.
xdo() { timeout 10 xdotool "$@" || fail "xdotool $* did not succeed"; }
# enter_name NAME: the text field of the open dialog emptied (Home, then
# Delete up to 30 times), NAME typed into it and the dialog confirmed (Enter).
enter_name() {
  local -a deletes=()
  for _ in {1..30}; do deletes+=(Delete); done
  xdo key Home "${deletes[@]}"
  xdo type "$1"
  xdo key Return
}
# File menu item N by its keys: Alt+F, Down to it, Enter.
file_item() {
  local i
  xdo key alt+f
  settle
  for ((i = 1; i < $1; i++)); do xdo key Down; done
  xdo key Return
  settle 0.4
}

# The set saved as HERO.PCX by Save As, and four colour cycle ranges (those
# of the cycling tests and benchmarks) added to its settings file.
save_hero_with_cycles() {
  local range
  file_item 4
  enter_name HERO.PCX
  wait_for_file HERO.PCX.bitpaint 10 || fail "HERO.PCX.bitpaint was not written: $(ls)"
  for range in 16-31@10 32-47@8 48-63@12.5:pingpong 64-95@5:reverse; do
    printf '\n[cycle]\nrange = %s\non = yes\n' "$range" >>HERO.PCX.bitpaint
  done
}

# Give the program time to take in what was sent (seconds, 0.2 unless given).
settle() { sleep "${1:-0.2}"; }
# The pointer over the centre of screen pixel (x, y) of the program's window:
# point_at WINDOW X Y. at WINDOW X Y [SECONDS] also gives the program time to
# take it in (0.15 s unless given).
point_at() {
  local window=$1 x=$2 y=$3 w h
  read -r w h < <(window_size "$window")
  xdo mousemove --window "$window" $(((2 * x + 1) * w / 640)) $(((2 * y + 1) * h / 400))
}
at() {
  point_at "$1" "$2" "$3"
  settle "${4:-0.15}"
}
# The main screen in the window of the calling script's $window: cell K J
# points at the centre of pixel editor cell (K, J) (24 x 24 cells of 6 x 7
# from (8, 23)), away at a place of no widget, colour N clicks palette entry
# N (32 x 8 cells of 5 x 5 from (158, 158)); click presses and lets go of the
# left button where the pointer is.
# shellcheck disable=SC2154
cell() { at "$window" $((8 + 6 * $1 + 3)) $((23 + 7 * $2 + 3)); }
# shellcheck disable=SC2154
away() { at "$window" 157 100; }
click() {
  xdo click 1
  settle
}
# shellcheck disable=SC2154
colour() { at "$window" $((158 + 5 * ($1 % 32) + 2)) $((158 + 5 * ($1 / 32) + 2)) && click; }
# alive WHAT: fails, saying WHAT, when the program has ended.
alive() {
  [ ! -s exit-code ] || fail "the program ended early (exit code $(cat exit-code)) $1: $(tail -n 20 stderr.txt)"
}

# Start Xvfb on a free display number (it picks one and tells us through a
# pipe) and export DISPLAY. start_xvfb_resetting starts one that resets
# whenever its last client leaves, as bare X servers and many CI displays do,
# and writes each client's coming and going to $TMP_ROOT/xvfb.log.
start_xvfb() { _start_xvfb -noreset; }
start_xvfb_resetting() { _start_xvfb -audit 4; }
_start_xvfb() {
  local fifo="$TMP_ROOT/displayfd"
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" 3>"$fifo" >"$TMP_ROOT/xvfb.log" 2>&1 &
  _xvfb_pid=$!
  local number=""
  read -r -t 20 number <"$fifo" || fail "Xvfb did not start: $(cat "$TMP_ROOT/xvfb.log")"
  export DISPLAY=":$number"
  unset WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=x11
}

# end_on_exit PID: the process is ended (if still running) when the script
# ends.
end_on_exit() { _child_pids+=("$1"); }

# The process id of the X server start_xvfb started.
xvfb_pid() { echo "$_xvfb_pid"; }

# A fresh folder holding copies of the run folder's data files; cd into it.
make_work_folder() {
  local run_dir=$1 name=$2
  local folder="$TMP_ROOT/$name"
  mkdir -p "$folder"
  cp "$run_dir"/*.PAL "$run_dir"/*.DAT "$folder"/ 2>/dev/null || true
  cd "$folder"
}

# Print the id of the program's window once it is mapped.
# Polls rather than using xdotool's --sync, which can miss a window mapped
# between its checks on a loaded machine.
wait_for_window() {
  local id="" i
  for ((i = 0; i < 300; i++)); do
    id=$(timeout 5 xdotool search --onlyvisible --name "$WINDOW_NAME" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || fail "the window did not appear within a minute"
  echo "$id"
}

window_size() {  # prints "WIDTH HEIGHT"
  xwininfo -id "$1" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w, h}'
}

# Once the program (started by start_program) shows its window, print its
# id, with the window focused and the start-up skipped to the editor.
wait_for_editor() {
  local window w h
  window=$(wait_for_window)
  read -r w h < <(window_size "$window")
  if [ "${w:-0}" -le 0 ] || [ "${h:-0}" -le 0 ]; then
    fail "cannot read the window's size"
  fi
  xdo windowfocus "$window"
  skip_startup "$window"
  echo "$window"
}

# Wait up to $2 seconds for the window to show phase $3 (see picture_check.py
# phase); fails with $4.
wait_for_phase() {
  local window=$1 seconds=$2 phase=$3 i now=""
  for ((i = 0; i < seconds * 4; i++)); do
    timeout 20 import -window "$window" "$TMP_ROOT/phase.png" 2>/dev/null || continue
    now=$(timeout 20 "$PY" "$LIB_DIR/picture_check.py" phase "$TMP_ROOT/phase.png")
    [ "$now" = "$phase" ] && return 0
    sleep 0.25
  done
  fail "$4 (the window shows: $now)"
}

# The start-up animations play before the editor. A key ends the opening
# (pressed during its runs it waits in the keyboard buffer) and one more,
# waiting through the opening's fade, ends the title at its first pass; keys
# still waiting after the title's fade are dropped. Returns once the window
# shows the editor, pressing a key again while it does not; the window
# captures touch neither the program nor its screenshot numbers.
skip_startup() {
  local window=$1 i
  timeout 10 xdotool windowfocus "$window" 2>/dev/null || true
  timeout 10 xdotool key q
  sleep 0.2
  timeout 10 xdotool key q
  for ((i = 0; i < 40; i++)); do
    sleep 0.5
    timeout 20 import -window "$window" "$TMP_ROOT/startup.png" 2>/dev/null || continue
    if timeout 20 "$PY" "$LIB_DIR/picture_check.py" editor "$TMP_ROOT/startup.png"; then
      return 0
    fi
    # Past the first fades with no editor yet: the title waits for a key.
    [ $((i % 8)) -eq 7 ] && timeout 10 xdotool key q
  done
  fail "the editor did not appear after the start-up: $(tail -n 5 stderr.txt 2>/dev/null)"
}

# Wait up to $2 seconds for a file to exist.
wait_for_file() {
  local file=$1 seconds=${2:-10} i
  for ((i = 0; i < seconds * 10; i++)); do
    [ -s "$file" ] && { sleep 0.2; return 0; }
    sleep 0.1
  done
  return 1
}

# start_program [--stdout-closed] SECONDS PROGRAM [ARGUMENT...]
# Start PROGRAM with its arguments in the current folder with standard output
# to ./stdout.txt (or closed) and standard error to ./stderr.txt; a watchdog
# kills it after SECONDS. Its process id lands in ./program.pid (program_pid
# prints it), its exit code in ./exit-code.
start_program() {
  local out=stdout.txt
  if [ "$1" = --stdout-closed ]; then
    out=closed
    shift
  fi
  local limit=$1
  shift
  # A pid left by an earlier start in this folder must not be read as this one.
  rm -f exit-code program.pid
  (
    if [ "$out" = closed ]; then
      "$@" >&- 2>stderr.txt &
    else
      "$@" >"$out" 2>stderr.txt &
    fi
    local p=$!
    echo "$p" >program.pid
    # The watchdog ends by itself soon after the program.
    (
      for ((t = 0; t < limit * 10; t++)); do
        kill -0 "$p" 2>/dev/null || exit 0
        sleep 0.1
      done
      kill -KILL "$p"
    ) >/dev/null 2>&1 &
    local code=0
    wait "$p" || code=$?
    echo "$code" >exit-code.tmp && mv exit-code.tmp exit-code
  ) &
  _child_pids+=($!)
  local i
  for ((i = 0; i < 50; i++)); do
    [ -s program.pid ] && break
    sleep 0.1
  done
  [ -s program.pid ] || fail "the program did not start: $*"
}

# The process id of the program start_program last started in this folder.
# start_editor_in RUN_DIR NAME BITPAINT: a virtual display, the work folder
# NAME filled from RUN_DIR (its DEFAULT.PAL checked), and BITPAINT started in
# it; the window is then wait_for_editor's.
start_editor_in() {
  start_xvfb
  make_work_folder "$1" "$2"
  [ -s DEFAULT.PAL ] || fail "no DEFAULT.PAL in the run folder $1"
  start_program 200 "$3"
}

# quit_unsaved WINDOW: Alt+X, No to "Save File?", a key at the closing
# screen; fails unless the program then ends with 0.
quit_unsaved() {
  local code
  xdo key alt+x
  settle 0.5
  xdo key alt+n
  settle 0.8
  xdo key space
  code=$(wait_for_exit 10) || code=$(drive_to_exit "$1")
  [ "$code" -eq 0 ] || fail "exit code $code, expected 0: $(tail -n 30 stderr.txt)"
}

program_pid() { cat program.pid; }

# Wait up to $1 seconds for the program to end; prints its exit code.
wait_for_exit() {
  local seconds=${1:-10} i
  for ((i = 0; i < seconds * 10; i++)); do
    if [ -s exit-code ]; then
      cat exit-code
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Wait until no window of the program is left on the display (after it has
# ended), so that the next start finds its own window and not the last one.
wait_for_no_window() {
  local i
  for ((i = 0; i < 100; i++)); do
    timeout 5 xdotool search --name "$WINDOW_NAME" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "a window of the program stayed after it ended"
}

# The program's window asked to close as a window manager's close button does.
close_window() {
  timeout 10 "$PY" "$LIB_DIR/x11_close.py" "$1"
}

# Lead the program (started by start_program) to its own exit: close any
# open menu, ask the window to close (the program asks "Save File?"), answer
# No (Alt+N), and press a key on the closing screen, until it has ended.
# Prints the exit code; fails if it does not end.
drive_to_exit() {
  local window=$1 code step
  for _ in 1 2 3 4; do
    for step in Escape close alt+n space; do
      if code=$(wait_for_exit 1); then echo "$code"; return 0; fi
      timeout 10 xdotool windowfocus "$window" 2>/dev/null || true
      if [ "$step" = close ]; then
        close_window "$window" 2>/dev/null || true
      else
        timeout 10 xdotool key "$step" 2>/dev/null || true
      fi
    done
  done
  if code=$(wait_for_exit 2); then echo "$code"; return 0; fi
  fail "the program did not end by its own exit path"
}

# Press the screenshot key and print the name of the picture it wrote once it
# is there (the program numbers them upwards, so the highest is the newest).
screenshot() {
  local before after i
  before=$(screenshots | wc -l)
  timeout 10 xdotool key ctrl+F5
  for ((i = 0; i < 50; i++)); do
    after=$(screenshots | wc -l)
    [ "$after" -gt "$before" ] && break
    sleep 0.1
  done
  [ "$after" -gt "$before" ] || fail "Ctrl+F5 wrote no screenshot: $(tail -n 5 stderr.txt 2>/dev/null)"
  sleep 0.2
  screenshots | sort | tail -n 1
}

# The screenshots in the current folder, one a line.
screenshots() {
  local shot
  for shot in bitpaint-*.png; do
    [ -e "$shot" ] && echo "$shot"
  done
  return 0
}

# The names in the current folder other than those given, one a line.
files_other_than() {
  local name kept
  for name in *; do
    [ -e "$name" ] || continue
    for kept in "$@"; do
      [ "$name" = "$kept" ] && continue 2
    done
    echo "$name"
  done
  return 0
}
