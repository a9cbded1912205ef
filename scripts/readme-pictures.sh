#!/usr/bin/env bash
# Remakes the pictures at the top of the README from the example set: the
# editor with examples/HERO.PCX open, taken by the program's own screenshot
# key (Ctrl+F5) in its real window on a virtual X display, and the example's
# walk and jump as an animated GIF by bitpaint-export.
# Usage: scripts/readme-pictures.sh [RUN_DIR [OUT_DIR]]
#   RUN_DIR  the folder of the built program and its data files (build/run)
#   OUT_DIR  where editor.png and hero.gif go (docs)
# Needs Xvfb and xdotool (scripts/install-deps.sh test).
HERE=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/system/xvfb_lib.sh
source "$HERE/tests/system/xvfb_lib.sh"
RUN_DIR=$(realpath "${1:-$HERE/build/run}")
OUT_DIR=$(realpath "${2:-$HERE/docs}")
BITPAINT=$RUN_DIR/bitpaint
[ -x "$BITPAINT" ] || fail "no program at $BITPAINT: build it first"
mkdir -p "$OUT_DIR"

make_work_folder "$RUN_DIR" pictures
cp "$HERE/examples/HERO.PCX" .
start_xvfb
start_program 60 "$BITPAINT" HERO.PCX --size 24x24 --count 10 --skip-intro
window=$(wait_for_window)
# The pixel editor shows sprite 1 once the editor is up.
for ((i = 0; i < 40; i++)); do
  timeout 20 import -window "$window" "$TMP_ROOT/now.png" 2>/dev/null &&
    timeout 20 "$PY" "$LIB_DIR/picture_check.py" editor "$TMP_ROOT/now.png" && break
  sleep 0.25
done
timeout 10 xdotool windowfocus "$window" 2>/dev/null || true
shot=$(screenshot)
cp "$shot" "$OUT_DIR/editor.png"
drive_to_exit "$window" >/dev/null

# The walk twice, then the jump, at about eight frames a second.
"$RUN_DIR/bitpaint-export" HERO.PCX --size 24x24 --count 10 --gif "$OUT_DIR/hero.gif" \
  --sequence "1-6 1-6 7-10" --delay 120000 || fail "bitpaint-export could not make the GIF"
echo "wrote $OUT_DIR/editor.png and $OUT_DIR/hero.gif"
