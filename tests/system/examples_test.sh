#!/usr/bin/env bash
# examples/ holds what tools/examplegen draws, byte for byte; the pictures the
# README shows exist; and scripts/readme-pictures.sh still makes them: a
# screenshot of the editor with the example open and a GIF of its frames.
# Usage: examples_test.sh EXAMPLEGEN RUN_DIR
source "$(dirname "$0")/xvfb_lib.sh"
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
EXAMPLEGEN=$1
RUN_DIR=$(realpath "$2")

echo "== examples/ as examplegen draws it ($SECONDS s)"
mkdir "$TMP_ROOT/drawn"
"$EXAMPLEGEN" "$TMP_ROOT/drawn" || fail "examplegen failed"
for name in HERO.PCX HERO.PAL; do
  cmp -s "$TMP_ROOT/drawn/$name" "$SOURCE/examples/$name" ||
    fail "examples/$name is not what tools/examplegen draws: run examplegen examples"
done

echo "== the README's pictures ($SECONDS s)"
pictures=$(grep -o '](docs/[^)]*)' "$SOURCE/README.md" | sed 's/^](//; s/)$//' | sort -u)
[ -n "$pictures" ] || fail "the README shows no picture from docs/"
for picture in $pictures; do
  [ -s "$SOURCE/$picture" ] || fail "the README shows $picture, which is missing"
done
for wanted in docs/editor.png docs/hero.gif; do
  echo "$pictures" | grep -qx "$wanted" || fail "the README does not show $wanted"
done

echo "== scripts/readme-pictures.sh makes them ($SECONDS s)"
bash "$SOURCE/scripts/readme-pictures.sh" "$RUN_DIR" "$TMP_ROOT/made" >"$TMP_ROOT/made.log" 2>&1 ||
  fail "readme-pictures.sh failed: $(tail -n 5 "$TMP_ROOT/made.log")"
report=$("$PY" - "$TMP_ROOT/made/editor.png" "$TMP_ROOT/made/hero.gif" "$SOURCE/examples/HERO.PCX" <<'PY'
import sys
from PIL import Image
shot, gif, sheet = Image.open(sys.argv[1]), Image.open(sys.argv[2]), Image.open(sys.argv[3])
if shot.size != (320, 200) or shot.mode != 'P':
    sys.exit('the screenshot is %s %s, not an indexed 320x200 picture' % (shot.size, shot.mode))
# The sprite list shows sprite 2 (1 is under the cursor): its 24x24 colour
# indexes as the sheet holds them.
want = sheet.crop((24, 0, 48, 24)).tobytes()
found = any(shot.crop((x, y, x + 24, y + 24)).tobytes() == want for y in range(0, 177) for x in range(0, 297))
if not found:
    sys.exit('the screenshot does not show sprite 2 of the example')
if gif.size != (24, 24) or getattr(gif, 'n_frames', 1) != 16:
    sys.exit('the GIF is %s with %d frames, not 24x24 with 16' % (gif.size, getattr(gif, 'n_frames', 1)))
PY
) || fail "the pictures made: $report"
echo "PASS ($SECONDS s)"
