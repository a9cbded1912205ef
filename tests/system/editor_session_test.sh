#!/usr/bin/env bash
# An editing session in a real window on a virtual X display, driven by
# xdotool as a user would: pick colour 4 in the palette picker, paint editor
# cells with clicks, a slow drag and a fast one, paint one more and take it
# back and forth with Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y, take a screenshot (Ctrl+F5), choose
# File > Save As with the mouse, type ART.PCX, OK with Enter, paint one more
# cell and save it with Ctrl+S, Exit with Alt+X, answer "Save File?" with No,
# press a key at the closing screen. Then the exit code is 0, the screenshot
# shows the painted cells in colour 4, and ART.PCX read with Pillow holds the
# painted pixels in sprite 0 (the one Ctrl+S saved among them) and the default
# palette's colour 4.
# Usage: editor_session_test.sh BITPAINT RUN_DIR [PICTURE_DIR]
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "$2")
PICTURE_DIR=${3:-}

# Every outside tool call is bounded, so the test cannot hang.
check() { timeout 60 "$PY" "$LIB_DIR/session_check.py" "$@"; }

# Keep a picture for a person to look at (when the build gave a folder).
keep() {
  keep_picture "$PICTURE_DIR" "$1" "editor-session-$2"
}

start_xvfb
make_work_folder "$RUN_DIR" session
[ -s DEFAULT.PAL ] || fail "no DEFAULT.PAL in the run folder $RUN_DIR"
start_program 150 "$BITPAINT"
# The window, looked for every 0.2 s for up to 40 s (a loaded machine can be
# slow to map it); each search is bounded on its own.
window=""
for ((t = 0; t < 200; t++)); do
  window=$(timeout 5 xdotool search --onlyvisible --name "$WINDOW_NAME" 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  [ ! -s exit-code ] || break
  sleep 0.2
done
[ -n "$window" ] ||
  fail "no window after $SECONDS s (exit code $(cat exit-code 2>/dev/null || echo none)): $(tail -n 20 stderr.txt)"
read -r W H < <(window_size "$window")
if [ "${W:-0}" -le 0 ] || [ "${H:-0}" -le 0 ]; then
  fail "cannot read the window's size"
fi
echo "window ${W}x${H} ($SECONDS s)"
xdo windowfocus "$window"
skip_startup "$window"
settle 0.3

echo "== waiting for the main screen ($SECONDS s)"
shown=""
for ((t = 0; t < 20; t++)); do
  alive "before the main screen"
  shot=$(screenshot)
  if check main "$shot"; then shown=$shot; break; fi
  sleep 0.5
done
[ -n "$shown" ] || fail "the main screen did not appear"

echo "== colour 4 from the picker, clicks and a drag in the editor ($SECONDS s)"
at "$window" $((158 + 5 * 4 + 2)) $((158 + 2))  # picker cell column 4, row 0
click
painted=()
for c in "0 0" "5 2" "23 0" "0 23" "23 23" "12 17"; do
  read -r k j <<<"$c"
  cell "$k" "$j"
  click
  painted+=("$k,$j")
done
# A drag along row 10 from cell 2 to cell 8, one cell per motion.
cell 2 10
xdo mousedown 1
settle
for k in 3 4 5 6 7 8; do
  cell "$k" 10
done
xdo mouseup 1
settle
for k in 2 3 4 5 6 7 8; do painted+=("$k,10"); done
# A fast drag along row 14 from cell 2 to cell 20 in one motion: every cell
# on the way is painted.
cell 2 14
xdo mousedown 1
settle
cell 20 14
xdo mouseup 1
settle
for ((k = 2; k <= 20; k++)); do painted+=("$k,14"); done
at "$window" 157 100  # on no widget
alive "while painting"
shot=$(screenshot)
keep "$shot" painted
check editor "$shot" DEFAULT.PAL "${painted[@]}" || fail "the screenshot $shot does not show the painted cells"

echo "== one more cell, Ctrl+Z, Ctrl+Shift+Z, Ctrl+Z, Ctrl+Y, Ctrl+Z ($SECONDS s)"
cell 12 5
click
at "$window" 157 100
for step in "ctrl+z without" "ctrl+shift+z with" "ctrl+z without" "ctrl+y with" "ctrl+z without"; do
  read -r keys cell_state <<<"$step"
  xdo key "$keys"
  settle 0.3
  alive "after $keys"
  shot=$(screenshot)
  if [ "$cell_state" = with ]; then
    check editor "$shot" DEFAULT.PAL "${painted[@]}" 12,5 || fail "after $keys the cell 12,5 is not painted again"
  else
    check editor "$shot" DEFAULT.PAL "${painted[@]}" || fail "after $keys the screen is not as before the cell"
  fi
done
keep "$shot" undone

echo "== File > Save As with the mouse, ART.PCX, OK ($SECONDS s)"
at "$window" 9 8  # the title "File"
click
at "$window" 10 56  # its fourth item, "Save As "
click
settle 0.3
xdo type --delay 60 ART.PCX
settle 0.3
shot=$(screenshot)
keep "$shot" save-as
alive "in the Save As dialog"
xdo key Return
wait_for_file ART.PCX 10 || fail "ART.PCX was not written after Save As: $(ls)"

echo "== one more cell, Ctrl+S saves it under the set's name ($SECONDS s)"
settle 0.3
cell 12 5
click
at "$window" 157 100
xdo key ctrl+s
painted+=("12,5")
saved=""
for ((t = 0; t < 50; t++)); do
  if check sheet ART.PCX DEFAULT.PAL "${painted[@]}" 2>/dev/null; then saved=yes; break; fi
  sleep 0.2
done
alive "after Ctrl+S"
[ -n "$saved" ] || fail "Ctrl+S did not save the new cell into ART.PCX"

echo "== Alt+X, No, a key at the closing screen ($SECONDS s)"
settle 0.3
before=$(screenshot)
xdo key alt+x
settle 0.5
asked=$(screenshot)
keep "$asked" save-file
alive "after Alt+X, before the answer"
timeout 20 "$PY" "$LIB_DIR/picture_check.py" same "$before" "$asked" && fail "Alt+X showed no question"
xdo key alt+n
settle 0.8
alive "at the closing screen, before a key"
xdo key space
code=$(wait_for_exit 10) || fail "the program did not end after a key at the closing screen"
[ "$code" -eq 0 ] || fail "exit code $code, expected 0: $(tail -n 30 stderr.txt)"

echo "== ART.PCX read with Pillow ($SECONDS s)"
check sheet ART.PCX DEFAULT.PAL "${painted[@]}" || fail "ART.PCX does not hold the painted sprite"
echo "editor session passed ($SECONDS s)"
