#!/usr/bin/env bash
# Edit Color in a real window on a virtual X display, driven by xdotool with
# a keyboard layout whose R, G and B lie on other keys than on a US keyboard:
# the letters choose the component, PgUp steps it, Enter keeps it, and Save
# Palette writes it; then a second edit is ended by the window's close
# button, which puts the colour back and leads to "Save File?".
# Usage: colour_window_test.sh BITPAINT DATA_DIR
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "$2")
[ -s "$RUN_DIR/DEFAULT.PAL" ] || fail "no DEFAULT.PAL in $RUN_DIR"
HERE=$(realpath "$(dirname "$0")")
check() { timeout 60 "$PY" "$HERE/picture_check.py" "$@"; }

start_xvfb
command -v setxkbmap >/dev/null || { echo "setxkbmap is not installed: skipped"; exit 0; }
setxkbmap us -variant dvorak || fail "the Dvorak layout cannot be set"

# Entry 37 of a palette file (its last 768 bytes), in colour table units.
entry() {
  "$PY" -c 'import sys; d = open(sys.argv[1], "rb").read()[-768:]; print(*[v // 4 for v in d[111:114]])' "$1"
}
# A 6-bit colour as the screenshots hold it.
eight() { for v in "$@"; do echo $(((v * 255 + 31) / 63)); done | xargs; }

make_work_folder "$RUN_DIR" colour
read -r red green blue < <(entry DEFAULT.PAL)
kept_green=$((green + 10 > 63 ? 63 : green + 10))
read -r -a kept_shown < <(eight "$red" "$kept_green" "$blue")
start_program 120 "$BITPAINT"
window=$(wait_for_window)
skip_startup "$window"
xdotool windowfocus "$window"

echo "== G and PgUp on another layout, Enter keeps it, Save Palette writes it ($SECONDS s)"
at "$window" 185 165 0.3  # colour 37 in the palette
xdotool click 1
sleep 0.3
at "$window" 60 100 0.3
before=$(screenshot)
xdotool key alt+c Return
sleep 0.5
open=$(screenshot)
[ "$(check pixel "$open" 157 100)" != "$(check pixel "$before" 157 100)" ] || fail "Edit Color did not open"
xdotool key g Prior
sleep 0.5
changed=$(screenshot)
check main "$changed" 37 "${kept_shown[@]}" >/dev/null ||
  fail "g and PgUp did not raise green live: $(check main "$changed" 37 0 0 0 2>&1)"
xdotool key Return
sleep 0.5
after=$(screenshot)
# The same palette indexes as before the dialog (colour 37 itself is new).
"$PY" -c 'import sys; from PIL import Image; sys.exit(Image.open(sys.argv[1]).tobytes() != Image.open(sys.argv[2]).tobytes())' \
  "$before" "$after" || fail "the screen is not as it was before the dialog"
xdotool key alt+f Down Down Down Down Down Return
sleep 0.5
enter_name WIN.PAL
wait_for_file WIN.PAL 10 || fail "Save Palette wrote no file"
[ "$(entry WIN.PAL)" = "$red $kept_green $blue" ] ||
  fail "the palette file holds $(entry WIN.PAL) for colour 37, expected $red $kept_green $blue"

echo "== the close button while the dialog is open: Cancel, then Save File? ($SECONDS s)"
xdotool key alt+c Return
sleep 0.5
xdotool key b Prior
sleep 0.5
close_window "$window"
sleep 1
[ ! -s exit-code ] || fail "the program ended without asking Save File?"
asked=$(screenshot)
check main "$asked" 37 "${kept_shown[@]}" >/dev/null ||
  fail "the close request did not put the colour back: $(check main "$asked" 37 0 0 0 2>&1)"
! check same "$after" "$asked" || fail "no question after the close request"
xdotool key alt+n
code=$(wait_for_exit 10) || code=$(drive_to_exit "$window") || exit 1
[ "$code" -eq 0 ] || fail "exit code $code, expected 0: $(tail -n 30 stderr.txt)"
echo "colour window tests passed ($SECONDS s)"
