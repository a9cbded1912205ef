#!/usr/bin/env bash
# The painting tools in a real window on a virtual X display, driven by
# xdotool as a user would: a cell and a Shift+click line, a Ctrl+click fill,
# taken back, and the same fill by F; the onion skin by Shift+O and O on
# another sprite, both at once, and off again; the help by F1, closed by a
# key and by a click; a stroke mirrored both ways by M, its axes marked,
# taken back by one Ctrl+Z; a selection by S, its cells moved by a drag over
# another cell that shows through the hole in them, and the move taken back;
# Save As. The
# screenshots (Ctrl+F5) show each step, read with Pillow; the window's title,
# read with xprop, names the set and marks changes with "*"; its icon, read
# with xprop, is the installed 64x64 icon.
# Usage: tools_window_test.sh BITPAINT RUN_DIR ICON_PNG [PICTURE_DIR]
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "$2")
ICON=$(realpath "$3")
PICTURE_DIR=${4:-}

check() { timeout 60 "$PY" "$LIB_DIR/tools_check.py" "$@"; }
keep() {
  keep_picture "$PICTURE_DIR" "$1" "tools-window-$2"
}

start_xvfb
make_work_folder "$RUN_DIR" tools
[ -s DEFAULT.PAL ] || fail "no DEFAULT.PAL in the run folder $RUN_DIR"
start_program 200 "$BITPAINT"
window=$(wait_for_editor)
read -r W H < <(window_size "$window")
echo "window ${W}x${H} ($SECONDS s)"
settle 0.3

title() { timeout 10 xprop -id "$window" -notype _NET_WM_NAME | sed -e 's/^[^"]*"//' -e 's/"$//'; }
expect_title() {
  local now="" i
  for ((i = 0; i < 20; i++)); do
    now=$(title)
    [ "$now" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window's title is '$now', expected '$1' $2"
}
# Pairs K,J=C for a list of cells K,J.
coloured() {
  local c=$1 cell
  shift
  for cell in "$@"; do echo -n "$cell=$c "; done
}

echo "== the title and the icon of a new set ($SECONDS s)"
expect_title "Bitpaint - untitled" "at the start"
icon=$(timeout 10 xprop -id "$window" -notype 32c _NET_WM_ICON | sed -e 's/^[^=]*=//')
[ -n "$icon" ] || fail "the window has no icon"
check icon "$ICON" "$icon" || fail "the window's icon is not the program's"

echo "== a cell, then a line to it by Shift+click ($SECONDS s)"
colour 4
cell 2 2
click
cell 19 9
xdo keydown shift
click
xdo keyup shift
away
alive "after the line"
read -r -a line < <(check line 2,2 19,9)
[ "${#line[@]}" -eq 18 ] || fail "the line 2,2 - 19,9 has ${#line[@]} cells"
shot=$(screenshot)
keep "$shot" line
# shellcheck disable=SC2046
check cells "$shot" 0 $(coloured 4 "${line[@]}") || fail "the line is not in the editor ($shot)"
expect_title "Bitpaint - untitled*" "after painting"

echo "== a fill by Ctrl+click, taken back, then by F ($SECONDS s)"
colour 12
cell 20 20
xdo keydown ctrl
click
xdo keyup ctrl
away
shot=$(screenshot)
keep "$shot" fill
# shellcheck disable=SC2046
check cells "$shot" 12 $(coloured 4 "${line[@]}") || fail "Ctrl+click did not fill around the line ($shot)"
xdo key ctrl+z
settle 0.3
shot=$(screenshot)
# shellcheck disable=SC2046
check cells "$shot" 0 $(coloured 4 "${line[@]}") || fail "Ctrl+Z did not take the fill back ($shot)"
cell 0 23
xdo key f
settle 0.3
away
shot=$(screenshot)
# shellcheck disable=SC2046
check cells "$shot" 12 $(coloured 4 "${line[@]}") || fail "F did not fill around the line ($shot)"

echo "== the onion skin: Shift+O, then O as well, on sprite 2, and off again ($SECONDS s)"
thumbnail() { at "$window" $((169 + 43 * ($1 - 1) + 14)) $((29 + 14)) && click; }
# Sprite 3: one cell of colour 18, a grey near black.
thumbnail 3
colour 18
cell 5 5
click
thumbnail 2
away
plain=$(screenshot)
check cells "$plain" 0 || fail "sprite 2 is not blank ($plain)"
xdo key shift+o
settle 0.3
after=$(screenshot)
keep "$after" onion-after
check faces "$after" 0 5,5=18/8 || fail "Shift+O does not show sprite 3's dark cell over grey ($after)"
xdo key o
settle 0.3
both=$(screenshot)
keep "$both" onion-both
# Sprite 1 (12 around the line in 4) and sprite 3 at once, each in its colours.
# shellcheck disable=SC2046
check faces "$both" 12/0 $(coloured 4/0 "${line[@]}") 5,5=12/18 ||
  fail "O and Shift+O do not show sprites 1 and 3 together ($both)"
xdo key shift+o
settle 0.3
before=$(screenshot)
# shellcheck disable=SC2046
check faces "$before" 12/0 $(coloured 4/0 "${line[@]}") || fail "Shift+O off leaves not sprite 1 alone ($before)"
xdo key o
settle 0.3
off=$(screenshot)
timeout 20 "$PY" "$LIB_DIR/picture_check.py" same "$plain" "$off" || fail "the onion skin off is not as before ($off)"
expect_title "Bitpaint - untitled*" "after the onion skin"

echo "== the help by F1, closed by a key and by a click ($SECONDS s)"
for ending in key click; do
  xdo key F1
  settle 0.4
  help=$(screenshot)
  keep "$help" "help-$ending"
  timeout 20 "$PY" "$LIB_DIR/picture_check.py" same "$plain" "$help" && fail "F1 showed nothing"
  if [ "$ending" = key ]; then
    xdo key a
  else
    cell 5 5
    click
    away
  fi
  settle 0.4
  alive "after closing the help by a $ending"
  after=$(screenshot)
  timeout 20 "$PY" "$LIB_DIR/picture_check.py" same "$plain" "$after" ||
    fail "the screen after the help closed by a $ending is not as before ($after)"
done

echo "== a stroke mirrored both ways by M, taken back by one Ctrl+Z ($SECONDS s)"
xdo key m
expect_title "Bitpaint - untitled* - Pencil, mirror left-right" "after M"
xdo key m
xdo key m
expect_title "Bitpaint - untitled* - Pencil, mirror both ways" "after M three times"
colour 9
cell 2 5
xdo mousedown 1
settle
cell 6 5
xdo mouseup 1
settle
away
alive "after the mirrored stroke"
mirrored=()
for k in 2 3 4 5 6; do mirrored+=("$k,5" "$((23 - k)),5" "$k,18" "$((23 - k)),18"); done
shot=$(screenshot)
keep "$shot" mirror
# shellcheck disable=SC2046
check cells "$shot" 0 $(coloured 9 "${mirrored[@]}") || fail "the stroke is not mirrored both ways ($shot)"
check axes "$shot" upright level || fail "the mirror's axes are not marked ($shot)"
xdo key ctrl+z
settle 0.3
shot=$(screenshot)
check cells "$shot" 0 || fail "one Ctrl+Z did not take the stroke and its mirrors back ($shot)"
xdo key m
expect_title "Bitpaint - untitled*" "after M a fourth time"
shot=$(screenshot)
check axes "$shot" upright && fail "the upright axis stays marked with the mirror off ($shot)"
check axes "$shot" level && fail "the level axis stays marked with the mirror off ($shot)"

echo "== a box selected by S and a drag, its cells moved by a drag inside it ($SECONDS s)"
colour 9
cell 3 3
click
colour 10
cell 4 3
click
colour 11
cell 11 13
click
xdo key s
expect_title "Bitpaint - untitled* - Select" "after S"
cell 2 2
xdo mousedown 1
settle
cell 4 4
cell 5 5
xdo mouseup 1
settle
away
shot=$(screenshot)
keep "$shot" selected
check frame "$shot" 2,2 5,5 || fail "the selection shows no frame ($shot)"
cell 3 3
xdo mousedown 1
settle
cell 6 8
cell 10 12
xdo mouseup 1
settle
away
alive "after the move"
shot=$(screenshot)
keep "$shot" moved
check cells "$shot" 0 10,12=9 11,12=10 11,13=11 || fail "the cells did not move, or hid the 11 ($shot)"
check frame "$shot" 9,11 12,14 || fail "the frame did not follow the cells ($shot)"
xdo key ctrl+z
settle 0.3
shot=$(screenshot)
check cells "$shot" 0 3,3=9 4,3=10 11,13=11 || fail "Ctrl+Z did not take the move back ($shot)"
xdo key b
expect_title "Bitpaint - untitled*" "after B"

echo "== Save As names the set in the title, a change marks it, Ctrl+Z clears it ($SECONDS s)"
at "$window" 9 8
click
at "$window" 10 56
click
settle 0.3
xdo type --delay 60 TOOLS.PCX
xdo key Return
wait_for_file TOOLS.PCX 10 || fail "TOOLS.PCX was not written: $(ls)"
expect_title "Bitpaint - TOOLS.PCX" "after Save As"
colour 9
cell 7 7
click
away
expect_title "Bitpaint - TOOLS.PCX*" "after a change"
xdo key ctrl+z
expect_title "Bitpaint - TOOLS.PCX" "after taking the change back"

echo "== Alt+X, No, a key at the closing screen ($SECONDS s)"
quit_unsaved "$window"
echo "tools window test passed ($SECONDS s)"
