#!/usr/bin/env bash
# Quick Animate in a real window on a virtual X display, driven by xdotool:
# fill sprite 1 with colour 4 and sprite 2 with colour 2 (Bit-Map > Colour
# Fill), choose Animation > Quick Animate, type 1-2, OK. Screenshots taken
# while it plays show the help panel and, in the middle of the screen, both
# sprites in turn; after Esc the screen is exactly as before the command.
# Played again and slowed down, the window's close button ends it and the
# program asks "Save File?"; No ends the program.
# Usage: animation_test.sh BITPAINT RUN_DIR [PICTURE_DIR]
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "$2")
PICTURE_DIR=${3:-}

keep() {
  keep_picture "$PICTURE_DIR" "$1" "animation-$2"
}
# Palette index of screen pixel (x, y) in a screenshot.
index_at() { timeout 20 "$PY" -c 'import sys; from PIL import Image; print(Image.open(sys.argv[1]).getpixel((int(sys.argv[2]), int(sys.argv[3]))))' "$@"; }

start_xvfb
make_work_folder "$RUN_DIR" animation
[ -s DEFAULT.PAL ] || fail "no DEFAULT.PAL in the run folder $RUN_DIR"
start_program 150 "$BITPAINT"
window=$(wait_for_editor)
settle 0.5

pick() {  # palette colour $1 in the picker: 32 x 8 cells of 5 x 5 from (158, 158)
  at "$window" $((158 + 5 * ($1 % 32) + 2)) $((158 + 5 * ($1 / 32) + 2))
  click
}
fill() {  # Bit-Map > Colour Fill by the keys
  xdo key alt+b
  settle
  xdo key Down Down
  settle
  xdo key Return
  settle 0.3
}

echo "== waiting for the main screen ($SECONDS s)"
for ((t = 0; t < 40; t++)); do
  alive "before the main screen"
  shot=$(screenshot)
  [ "$(index_at "$shot" 300 5)" = 7 ] && break
  sleep 0.5
done
[ "$(index_at "$shot" 300 5)" = 7 ] || fail "the main screen did not appear"

echo "== sprite 1 in colour 4, sprite 2 in colour 2 ($SECONDS s)"
pick 4
fill
at "$window" 226 43  # the second thumbnail
click
pick 2
fill
at "$window" 157 100
alive "while painting"
before=$(screenshot)
keep "$before" before
[ "$(index_at "$before" 226 43)" = 2 ] || fail "sprite 2 was not filled"

echo "== Animation > Quick Animate, 1-2 ($SECONDS s)"
xdo key alt+a
settle
xdo key Return
settle 0.4
xdo type --delay 60 1-2
settle 0.3
xdo key Return
settle 0.5
alive "after starting Quick Animate"
seen=""
# A screenshot is taken at the player's next poll, right after a frame, so
# screenshots at a steady pace can keep landing on the same frame: pause a
# random part of a frame between them, and stop once both sprites were seen.
for ((i = 0; i < 40; i++)); do
  shot=$(screenshot)
  [ "$(index_at "$shot" 100 44)" = 7 ] || fail "no help panel in $shot"
  seen+=" $(index_at "$shot" 159 99)"
  [ $i -eq 0 ] && keep "$shot" playing
  [ $i -ge 11 ] && [[ " $seen " == *" 4 "* ]] && [[ " $seen " == *" 2 "* ]] && break
  sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
done
echo "centre pixel while playing:$seen"
[[ " $seen " == *" 4 "* ]] || fail "sprite 1 (colour 4) was never seen in the middle:$seen"
[[ " $seen " == *" 2 "* ]] || fail "sprite 2 (colour 2) was never seen in the middle:$seen"
for v in $seen; do
  [ "$v" = 4 ] || [ "$v" = 2 ] || fail "the middle showed colour $v, neither sprite:$seen"
done

echo "== Esc ($SECONDS s)"
xdo key Escape
settle 0.6
alive "after Esc"
after=$(screenshot)
keep "$after" after
timeout 20 "$PY" "$LIB_DIR/picture_check.py" same "$before" "$after" ||
  fail "the screen after Esc ($after) differs from the screen before the command ($before)"

echo "== Quick Animate again, slowed down, then the close button ($SECONDS s)"
xdo key alt+a
settle
xdo key Return
settle 0.4
xdo key Return  # the field still holds 1-2
settle 0.5
# Slower, a key a frame: each frame then lasts more than half a second.
for ((i = 0; i < 25; i++)); do
  xdo key minus
  sleep 0.2
done
sleep 1
alive "while Quick Animate plays slowly"
shot=$(screenshot)
[ "$(index_at "$shot" 100 44)" = 7 ] || fail "Quick Animate was not playing before the close button ($shot)"
close_window "$window" || fail "cannot ask the window to close"
asked=""
for ((t = 0; t < 10; t++)); do
  sleep 0.3
  shot=$(screenshot)
  # The panel is gone (the editor shows there again) and the question is up.
  if [ "$(index_at "$shot" 100 44)" = "$(index_at "$before" 100 44)" ] && [ "$(index_at "$shot" 159 99)" = 7 ]; then
    asked=$shot
    break
  fi
done
keep "${asked:-$shot}" close-request
[ -n "$asked" ] || fail "the close button did not end Quick Animate with Save File? ($shot)"
xdo key alt+n
code=$(wait_for_exit 10) || fail "the program did not end after No to Save File?"
[ "$code" -eq 0 ] || fail "exit code $code, expected 0: $(tail -n 30 stderr.txt)"
echo "animation window test passed ($SECONDS s)"
