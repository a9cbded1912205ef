#!/usr/bin/env bash
# The interface stays readable under a palette of another tool: GIMP's Web
# palette (Debian's gimp-data), opened with Open Palette in a real window.
# The menu bar, an open menu (its highlighted item and another), the Open
# dialog (caption, label, typed text), the message Open Palette gives and
# "Save File?" are measured from screenshots: the WCAG contrast ratio of the
# text against its background must be at least 3, or at least nine tenths of
# what the same place shows under DEFAULT.PAL.
# Usage: palette_window_test.sh BITPAINT DATA_DIR [PICTURE_DIR]
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "$2")
PICTURES=${3:-}
WEB=/usr/share/gimp/2.0/palettes/Web.gpl
[ -s "$RUN_DIR/DEFAULT.PAL" ] || fail "no DEFAULT.PAL in $RUN_DIR"
[ -s "$WEB" ] || { echo "GIMP's palettes (gimp-data) are not installed: skipped"; exit 0; }
HERE=$(realpath "$(dirname "$0")")
check() { timeout 60 "$PY" "$HERE/picture_check.py" "$@"; }

# The places measured: a name, a screenshot's role and the rectangle (screen
# pixels, inclusive) of one line of text on its background.
PLACES=(
  "bar main 4 3 280 13"
  "highlighted-item menu 3 23 133 31"
  "menu-item menu 3 43 133 51"
  "dialog-caption open 100 30 220 39"
  "dialog-label open 32 47 100 55"
  "typed-text open 183 79 203 88"
  "save-file-question save 110 86 210 95"
)

# Screenshots of the main screen, the File menu open, the Open dialog and
# "Save File?" (answered with Cancel), named $1-main.png and so on. With
# "changed" the set has changes, and Open asks "Save File?" first (No).
take_shots() {
  local prefix=$1 changed=${2:-} shot
  shot=$(screenshot) && mv "$shot" "$prefix-main.png"
  xdo key alt+f
  settle 0.5
  shot=$(screenshot) && mv "$shot" "$prefix-menu.png"
  xdo key Escape
  settle 0.3
  xdo key alt+f Return
  settle 0.7
  if [ -n "$changed" ]; then
    xdo key alt+n
    settle 0.7
  fi
  shot=$(screenshot) && mv "$shot" "$prefix-open.png"
  xdo key Escape
  settle 0.5
  close_window "$window"
  settle 1
  shot=$(screenshot) && mv "$shot" "$prefix-save.png"
  xdo key Escape
  settle 0.5
}

start_xvfb
make_work_folder "$RUN_DIR" palette
cp "$WEB" WEB.GPL
start_program 120 "$BITPAINT"
window=$(wait_for_editor)

echo "== the interface under DEFAULT.PAL ($SECONDS s)"
take_shots default

echo "== Open Palette WEB.GPL ($SECONDS s)"
xdo key alt+f Down Down Down Down Return
settle 0.5
enter_name WEB.GPL
settle 1
told=$(screenshot)
mv "$told" web-told.png
xdo key Return
settle 0.5
take_shots web changed

failed=0
report() {
  local name=$1 web_ratio=$2 default_ratio=$3 detail=$4
  if "$PY" -c 'import sys; w, d = map(float, sys.argv[1:]); sys.exit(0 if w >= 3 or w >= 0.9 * d else 1)' \
    "$web_ratio" "$default_ratio"; then
    echo "$name: $web_ratio under Web ($detail), $default_ratio under DEFAULT.PAL"
  else
    echo "FAIL: $name reads with contrast $web_ratio under Web ($detail), $default_ratio under DEFAULT.PAL" >&2
    failed=1
  fi
}
for place in "${PLACES[@]}"; do
  read -r name role x1 y1 x2 y2 <<<"$place"
  read -r web_ratio text background < <(check contrast "web-$role.png" "$x1" "$y1" "$x2" "$y2")
  read -r default_ratio _ < <(check contrast "default-$role.png" "$x1" "$y1" "$x2" "$y2")
  report "$name" "$web_ratio" "$default_ratio" "$text on $background"
done
# Open Palette's message, in the colour of messages of what went wrong.
read -r told_ratio text background < <(check contrast web-told.png 40 86 276 95)
report "open-palette-message" "$told_ratio" 3 "$text on $background"
if [ -n "$PICTURES" ]; then
  mkdir -p "$PICTURES"
  for f in default-*.png web-*.png; do cp "$f" "$PICTURES/palette-$f"; done
fi
[ "$failed" -eq 0 ] || fail "the interface is not readable under GIMP's Web palette"

close_window "$window"
settle 1
xdo key alt+n
code=$(wait_for_exit 10) || code=$(drive_to_exit "$window") || exit 1
[ "$code" -eq 0 ] || fail "exit code $code, expected 0: $(tail -n 30 stderr.txt)"
echo "palette window tests passed ($SECONDS s)"
