#!/usr/bin/env bash
# The preview (P) in a real window on a virtual X display, driven by xdotool:
# sprite 2 filled with one colour, a named animation "1-2" at 400 ms a frame
# made in the A form, P plays it in sprite 1's place of the sprite list
# (screenshots show sprite 2's colour there, then sprite 1's black); a cell
# painted in sprite 1 meanwhile shows in the preview with sprite 1's frame;
# P again leaves sprite 1 in its place, standing still.
# Usage: preview_window_test.sh BITPAINT RUN_DIR [PICTURE_DIR]
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "$2")
PICTURE_DIR=${3:-}

start_editor_in "$RUN_DIR" preview "$BITPAINT"
window=$(wait_for_editor)
settle 0.3

thumbnail() { at "$window" $((169 + 43 * $1 + 14)) $((29 + 14)) && click; }
pixel() { timeout 20 "$PY" "$LIB_DIR/picture_check.py" pixel "$@"; }
same() { timeout 20 "$PY" "$LIB_DIR/picture_check.py" same "$1" "$2"; }
# place_pixel SHOT K J: what sprite 1's place in the list shows at its
# pixel (K, J).
place_pixel() { pixel "$1" $((171 + $2)) $((31 + $3)); }

echo "== sprite 2 filled with colour 12, the animation 1-2 at 400 ms ($SECONDS s)"
thumbnail 1
colour 12
cell 5 5
xdo key f
settle 0.3
thumbnail 0
away
xdo key a
settle 0.4
xdo type walk
xdo key Tab
xdo type 1-2
xdo key Tab
xdo type 400
xdo key Return
settle 0.4
alive "after the Animations form"
plain=$(screenshot)
black=$(place_pixel "$plain" 12 12)
twelve=$(pixel "$plain" $((158 + 5 * 12 + 2)) $((158 + 2)))
[ "$black" != "$twelve" ] || fail "colour 12 is black ($plain)"

# watch K J NAME: screenshots over more than two frames, what sprite 1's
# place showed at its pixel (K, J) in each, one a line; the first is kept as
# NAME.
watch() {
  local i shot
  for i in 1 2 3 4 5 6; do
    shot=$(screenshot)
    [ "$i" -eq 1 ] && keep_picture "$PICTURE_DIR" "$shot" "preview-window-$3"
    place_pixel "$shot" "$1" "$2"
    settle 0.15
  done
}

echo "== P plays 1-2 in sprite 1's place ($SECONDS s)"
xdo key p
settle 0.3
seen=$(watch 12 12 playing)
alive "while previewing"
grep -qx "$twelve" <<<"$seen" || fail "sprite 2 never showed in sprite 1's place: $seen"
grep -qx "$black" <<<"$seen" || fail "sprite 1 never showed in its place: $seen"

echo "== a cell painted in sprite 1 shows with its frame ($SECONDS s)"
colour 9
nine=$(pixel "$(screenshot)" $((158 + 5 * 9 + 2)) $((158 + 2)))
cell 3 3
click
away
seen=$(watch 3 3 painted)
grep -qx "$nine" <<<"$seen" || fail "the painted cell never showed in the preview: $seen"
grep -qx "$twelve" <<<"$seen" || fail "the preview stopped playing after the paint: $seen"

echo "== P again: sprite 1 in its place, standing still ($SECONDS s)"
xdo key p
settle 0.3
stopped=$(screenshot)
keep_picture "$PICTURE_DIR" "$stopped" preview-window-stopped
[ "$(place_pixel "$stopped" 3 3)" = "$nine" ] || fail "sprite 1's painted cell is not in its place ($stopped)"
[ "$(place_pixel "$stopped" 12 12)" = "$black" ] || fail "sprite 1 is not in its place ($stopped)"
settle 0.9
later=$(screenshot)
same "$stopped" "$later" || fail "the list went on changing after P again ($later)"

quit_unsaved "$window"
echo "preview window test passed ($SECONDS s)"
