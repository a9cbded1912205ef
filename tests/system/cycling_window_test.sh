#!/usr/bin/env bash
# Colour cycling in a real window on a virtual X display, driven by xdotool:
# a new set saved as HERO.PCX gets four cycle ranges in its settings file and
# is opened again; K starts the cycling, and screenshots a third of a second
# apart differ (the palette picker shows every entry); Ctrl+S while it cycles
# writes the sheet with the palette exactly as before; K again gives the
# picture from before the cycling, pixel for pixel.
# Usage: cycling_window_test.sh BITPAINT RUN_DIR
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "$2")

start_editor_in "$RUN_DIR" cycling "$BITPAINT"
window=$(wait_for_editor)
settle 0.3

# same A.png B.png: whether the two pictures show the same pixels.
same() { timeout 20 "$PY" "$LIB_DIR/picture_check.py" same "$1" "$2"; }

echo "== HERO.PCX saved, four cycle ranges beside it, opened again ($SECONDS s)"
save_hero_with_cycles
cp HERO.PCX before.pcx
file_item 1
enter_name HERO.PCX
settle 0.6
[ ! -s exit-code ] || fail "the program ended early: $(tail -n 20 stderr.txt)"
still=$(screenshot)

echo "== K: the colours cycle ($SECONDS s)"
xdo key k
settle 0.3
first=$(screenshot)
settle 0.35
second=$(screenshot)
same "$still" "$first" && fail "K changed nothing on the screen"
same "$first" "$second" && fail "the colours stood still while cycling"

echo "== Ctrl+S while cycling keeps the palette ($SECONDS s)"
saved_at=$(stat -c %y HERO.PCX)
xdo key ctrl+s
for _ in {1..30}; do [ "$(stat -c %y HERO.PCX)" != "$saved_at" ] && break; settle 0.1; done
[ "$(stat -c %y HERO.PCX)" != "$saved_at" ] || fail "Ctrl+S wrote nothing"
cmp -s <(tail -c 769 HERO.PCX) <(tail -c 769 before.pcx) || fail "the saved palette is not the unrotated one"

echo "== K again: the picture from before the cycling ($SECONDS s)"
xdo key k
settle 0.3
back=$(screenshot)
same "$still" "$back" || fail "K again did not put the colours back"

quit_unsaved "$window"
echo "cycling window test passed ($SECONDS s)"
