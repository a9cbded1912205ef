#!/usr/bin/env bash
# examples/ holds what tools/examplegen draws, byte for byte; the pictures the
# README shows exist; and scripts/readme-pictures.sh still makes them: a
# screenshot of the editor with the example open and a GIF of its frames.
# Usage: examples_test.sh EXAMPLEGEN RUN_DIR
# shellcheck source=xvfb_lib.sh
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
report=$("$PY" "$LIB_DIR/readme_pictures_check.py" "$TMP_ROOT/made/editor.png" "$TMP_ROOT/made/hero.gif" \
  "$SOURCE/examples/HERO.PCX") || fail "the pictures made: $report"
echo "PASS ($SECONDS s)"
