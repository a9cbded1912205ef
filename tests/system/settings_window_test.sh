#!/usr/bin/env bash
# The settings file beside a sheet in a real window on a virtual X display,
# driven by xdotool as a user would: a new set of 16x20 sprites, ten of them,
# saved as HERO.PCX writes HERO.PCX.bitpaint with those sizes; after a new
# set of the start sizes, File > Open with the name typed and Enter alone
# opens HERO.PCX cut as it was saved, which Save As under another name shows
# in the settings file it writes.
# Usage: settings_window_test.sh BITPAINT RUN_DIR
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "$2")

start_editor_in "$RUN_DIR" settings "$BITPAINT"
window=$(wait_for_editor)
settle 0.3

# The focused size field typed over.
size_field() {
  xdo key Home Delete Delete
  xdo type "$1"
}
new_set() {
  file_item 2
  size_field "$1"
  xdo key Tab
  size_field "$2"
  xdo key Tab
  size_field "$3"
  xdo key Return
  settle 0.5
}
save_as() {
  file_item 4
  enter_name "$1"
  wait_for_file "$1.bitpaint" 10 || fail "$1.bitpaint was not written: $(ls)"
}
# expect_sizes FILE W H N: the settings file holds those sizes.
expect_sizes() {
  local want
  for want in "width = $2" "height = $3" "count = $4"; do
    grep -qx "$want" "$1" || fail "$1 lacks '$want': $(cat "$1")"
  done
}
title() { timeout 10 xprop -id "$window" -notype _NET_WM_NAME | sed -e 's/^[^"]*"//' -e 's/"$//'; }

echo "== a new set of 16x20, 10 sprites, saved as HERO.PCX ($SECONDS s)"
new_set 16 20 10
save_as HERO.PCX
expect_sizes HERO.PCX.bitpaint 16 20 10

echo "== a new set of the start sizes, then Open HERO.PCX by Enter alone ($SECONDS s)"
new_set 24 24 60
file_item 1
enter_name HERO.PCX
settle 0.6
[ ! -s exit-code ] || fail "the program ended early: $(tail -n 20 stderr.txt)"
now=$(title)
[ "$now" = "Bitpaint - HERO.PCX" ] || fail "the title is '$now' after Open"

echo "== Save As OTHER.PCX: the sizes it was opened with ($SECONDS s)"
save_as OTHER.PCX
expect_sizes OTHER.PCX.bitpaint 16 20 10

echo "== Alt+X, No, a key at the closing screen ($SECONDS s)"
quit_unsaved "$window"
echo "settings window test passed ($SECONDS s)"
