#!/usr/bin/env bash
# The painting tools in a real window on a virtual X display, driven by
# xdotool as a user would: a cell and a Shift+click line, a Ctrl+click fill,
# taken back, and the same fill by F; the onion skin by O on another sprite,
# and off again; the help by F1, closed by a key and by a click; Save As. The
# screenshots (Ctrl+F5) show each step, read with Pillow; the window's title,
# read with xprop, names the set and marks changes with "*"; its icon, read
# with xprop, is the installed 64x64 icon.
# Usage: tools_window_test.sh BITPAINT RUN_DIR ICON_PNG [PICTURE_DIR]
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "$2")
ICON=$(realpath "$3")
PICTURE_DIR=${4:-}

check() { timeout 60 "$PY" "$TMP_ROOT/tools_check.py" "$@"; }
keep() {
  [ -n "$PICTURE_DIR" ] && mkdir -p "$PICTURE_DIR" && cp "$1" "$PICTURE_DIR/tools-window-$2.png" || true
}

cat >"$TMP_ROOT/tools_check.py" <<'PYTHON'
"""Checks on the screenshots and the window's icon.

  cells SHOT REST K,J=C...   the middle of every pixel editor cell shows C at
                             K,J and REST elsewhere (24 x 24 cells of 6 x 7)
  marks SHOT K,J=C...        those cells show a mark of C in their middle on
                             colour 0 (their face's corner is 0)
  line K0,J0 K1,J1           print the cells of the straight line between
  icon ICON_PNG CARDINALS... the _NET_WM_ICON numbers (width, height, ARGB
                             pixels) hold the PNG's picture at its size
"""
import sys

from PIL import Image

EDITOR_X, EDITOR_Y, CELL_W, CELL_H = 8, 23, 6, 7


def middle(k, j):
    return EDITOR_X + CELL_W * k + CELL_W // 2, EDITOR_Y + CELL_H * j + CELL_H // 2


def wanted(args):
    cells = {}
    for a in args:
        place, colour = a.split("=")
        k, j = (int(v) for v in place.split(","))
        cells[(k, j)] = int(colour)
    return cells


def main():
    command = sys.argv[1]
    if command == "cells":
        shot = Image.open(sys.argv[2])
        rest = int(sys.argv[3])
        cells = wanted(sys.argv[4:])
        wrong = []
        for j in range(24):
            for k in range(24):
                got = shot.getpixel(middle(k, j))
                want = cells.get((k, j), rest)
                if got != want:
                    wrong.append(f"cell {k},{j} shows {got}, expected {want}")
        if wrong:
            sys.exit(f"{len(wrong)} cells wrong: " + "; ".join(wrong[:8]))
    elif command == "marks":
        shot = Image.open(sys.argv[2])
        for (k, j), colour in wanted(sys.argv[3:]).items():
            corner = shot.getpixel((EDITOR_X + CELL_W * k + 1, EDITOR_Y + CELL_H * j + 1))
            got = shot.getpixel(middle(k, j))
            if got != colour or corner != 0:
                sys.exit(f"cell {k},{j}: middle {got}, corner {corner}; expected a mark of {colour} on 0")
    elif command == "line":
        # Bresenham's line between two cells, both ends included.
        (x0, y0), (x1, y1) = ((int(v) for v in a.split(",")) for a in sys.argv[2:4])
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        error, cells = dx + dy, [(x0, y0)]
        while (x0, y0) != (x1, y1):
            twice = 2 * error
            if twice >= dy:
                error, x0 = error + dy, x0 + sx
            if twice <= dx:
                error, y0 = error + dx, y0 + sy
            cells.append((x0, y0))
        print(" ".join(f"{k},{j}" for k, j in cells))
    elif command == "icon":
        numbers = [int(v) for v in " ".join(sys.argv[3:]).replace(",", " ").split()]
        picture = Image.open(sys.argv[2]).convert("RGB")
        w, h = picture.size
        # The window may offer several sizes, one after another.
        at = 0
        while at + 2 <= len(numbers):
            iw, ih = numbers[at], numbers[at + 1]
            pixels = numbers[at + 2:at + 2 + iw * ih]
            if (iw, ih) == (w, h):
                shown = [((p >> 16) & 255, (p >> 8) & 255, p & 255) for p in pixels]
                if shown != list(picture.getdata()):
                    sys.exit("the window's icon differs from " + sys.argv[2])
                if any((p >> 24) != 255 for p in pixels):
                    sys.exit("the window's icon is not opaque")
                return
            at += 2 + iw * ih
        sys.exit(f"the window offers no {w}x{h} icon")
    else:
        sys.exit(f"unknown check {command}")


main()
PYTHON

start_xvfb
make_work_folder "$RUN_DIR" tools
[ -s DEFAULT.PAL ] || fail "no DEFAULT.PAL in the run folder $RUN_DIR"
start_editor 200
echo "window ${W}x${H} ($SECONDS s)"
settle 0.3

cell() { at $((8 + 6 * $1 + 3)) $((23 + 7 * $2 + 3)); }
away() { at 157 100; }
click() {
  xdo click "${1:-1}"
  settle
}
colour() { at $((158 + 5 * ($1 % 32) + 2)) $((158 + 5 * ($1 / 32) + 2)) && click; }
alive() {
  [ ! -s exit-code ] || fail "the program ended early (exit code $(cat exit-code)) $1: $(tail -n 20 stderr.txt)"
}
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
check icon "$ICON" $icon || fail "the window's icon is not the program's"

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

echo "== the onion skin by O on the next sprite, and off again ($SECONDS s)"
at $((169 + 43 + 14)) $((29 + 14))  # thumbnail 2
click
away
plain=$(screenshot)
check cells "$plain" 0 || fail "sprite 2 is not blank ($plain)"
xdo key o
settle 0.3
onion=$(screenshot)
keep "$onion" onion
check marks "$onion" 0,0=12 23,23=12 2,2=4 19,9=4 || fail "O shows no marks of sprite 1 ($onion)"
timeout 20 "$PY" "$LIB_DIR/picture_check.py" same "$plain" "$onion" && fail "O changed nothing"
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

echo "== Save As names the set in the title, a change marks it, Ctrl+Z clears it ($SECONDS s)"
at 9 8
click
at 10 56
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
xdo key alt+x
settle 0.5
xdo key alt+n
settle 0.8
xdo key space
code=$(wait_for_exit 10) || code=$(drive_to_exit "$window")
[ "$code" -eq 0 ] || fail "exit code $code, expected 0: $(tail -n 30 stderr.txt)"
echo "tools window test passed ($SECONDS s)"
