#!/usr/bin/env bash
# The program as a build leaves it, on a virtual X display:
#   - build/run/bitpaint started from another folder with a fresh home fills
#     ~/Bitpaint with the data files beside it (only those: not the programs
#     there) and shows the editor;
#   - scripts/run.sh, called from another folder, starts the program in
#     build/run with its arguments: --skip-intro goes straight to the editor,
#     and a sheet and a palette named relative to the caller's folder are
#     opened. run.sh runs in a copy of the scripts whose install, configure
#     and build steps only say they ran, on a run folder holding the built
#     program and copies of its data files.
# Usage: run_folder_test.sh SOURCE_DIR RUN_DIR
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
HERE=$(realpath "$(dirname "$0")")
SOURCE=$(realpath "$1")
RUN_DIR=$(realpath "$2")
check() { timeout 60 "$PY" "$HERE/picture_check.py" "$@"; }
data_files=(DEFAULT.PAL MANUAL.DOC MELBAX.DAT VORLUNE.DAT)
for name in "${data_files[@]}"; do
  [ -s "$RUN_DIR/$name" ] || fail "no $name in $RUN_DIR"
done
start_xvfb

# Leads the program to its exit; fails unless it ends with 0.
end_program() {
  local code
  code=$(drive_to_exit "$1") || exit 1
  [ "$code" -eq 0 ] || fail "exit code $code, expected 0: $(tail -n 20 stderr.txt)"
  wait_for_no_window
}

echo "== build/run/bitpaint from another folder with a fresh home ($SECONDS s)"
home=$TMP_ROOT/home
mkdir -p "$home" "$TMP_ROOT/elsewhere"
cd "$TMP_ROOT/elsewhere"
BITPAINT=$RUN_DIR/bitpaint
HOME=$home start_program 120 "$BITPAINT"
window=$(wait_for_window)
skip_startup "$window"
grep -qxF "bitpaint: created the folder '$home/Bitpaint' with the data files from '$RUN_DIR'" stderr.txt ||
  fail "the start did not tell where the data files came from: $(cat stderr.txt)"
for name in "${data_files[@]}"; do
  cmp -s "$RUN_DIR/$name" "$home/Bitpaint/$name" || fail "$name in $home/Bitpaint is not the run folder's"
done
copied=$(cd "$home/Bitpaint" && ls)
[ "$copied" = "$(printf '%s\n' "${data_files[@]}")" ] || fail "$home/Bitpaint holds more than the data files: $copied"
end_program "$window"

echo "== scripts/run.sh passes its arguments, file names from the caller's folder ($SECONDS s)"
repo=$TMP_ROOT/repo
mkdir -p "$repo/scripts" "$repo/build/run" "$TMP_ROOT/bin"
cp "$SOURCE/scripts/run.sh" "$repo/scripts/"
for step in install-deps.sh configure.sh; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/steps"\n' "$step" "$TMP_ROOT" >"$repo/scripts/$step"
done
printf '#!/bin/sh\necho "ninja $*" >>"%s/steps"\n' "$TMP_ROOT" >"$TMP_ROOT/bin/ninja"
chmod +x "$repo/scripts"/*.sh "$TMP_ROOT/bin/ninja"
for name in "${data_files[@]}"; do
  cp "$RUN_DIR/$name" "$repo/build/run/"
done
ln -s "$RUN_DIR/bitpaint" "$repo/build/run/bitpaint"
caller=$TMP_ROOT/caller
mkdir -p "$caller/examples" "$caller/palettes"
cp "$SOURCE/examples/HERO.PCX" "$caller/examples/"
# DEFAULT.PAL with entry 201 as 6-bit (12, 34, 56): file bytes 48, 136, 224.
"$PY" "$HERE/palette_files.py" entry "$RUN_DIR/DEFAULT.PAL" 201 48 136 224 "$caller/palettes/MARKED.PAL"
cd "$caller"
export PATH=$TMP_ROOT/bin:$PATH
BITPAINT=../repo/scripts/run.sh

echo "-- scripts/run.sh --skip-intro: the editor, with no key pressed"
start_program 120 "$BITPAINT" --skip-intro
window=$(wait_for_window)
editor=no
for ((i = 0; i < 60; i++)); do
  if timeout 20 import -window "$window" "$TMP_ROOT/first.png" 2>/dev/null && check editor "$TMP_ROOT/first.png"; then
    editor=yes
    break
  fi
  sleep 0.5
done
[ "$editor" = yes ] || fail "scripts/run.sh --skip-intro did not go straight to the editor"
[ "$(readlink "/proc/$(program_pid)/cwd")" = "$repo/build/run" ] ||
  fail "the program works in $(readlink "/proc/$(program_pid)/cwd"), not in build/run"
if ! grep -qx "install-deps.sh run" "$TMP_ROOT/steps" || ! grep -qx "ninja -C build installed" "$TMP_ROOT/steps"; then
  fail "run.sh did not install and build first: $(cat "$TMP_ROOT/steps")"
fi
end_program "$window"

echo "-- scripts/run.sh examples/HERO.PCX --size 24x24 --count 10 --palette=palettes/MARKED.PAL --skip-intro"
start_program 120 "$BITPAINT" examples/HERO.PCX --size 24x24 --count 10 --palette=palettes/MARKED.PAL --skip-intro
window=$(wait_for_window)
# The set is named by its whole path, as it lies outside the work folder;
# the palette loaded after it is a change ("*").
sheet="Bitpaint - $caller/examples/HERO.PCX*"
named=""
for ((i = 0; i < 60; i++)); do
  named=$(timeout 5 xdotool getwindowname "$window" 2>/dev/null) || true
  [ "$named" = "$sheet" ] && break
  sleep 0.5
done
[ "$named" = "$sheet" ] || fail "the window is named '$named', not '$sheet': $(cat stderr.txt)"
timeout 10 xdotool mousemove --window "$window" 5 5 2>/dev/null || true
xdo windowfocus "$window"
sleep 0.3
# Screenshots land in the folder the program works in: build/run.
cd "$repo/build/run"
shot=$(screenshot)
report=$(check main "$shot" 201 $(((12 * 255 + 31) / 63)) $(((34 * 255 + 31) / 63)) $(((56 * 255 + 31) / 63))) ||
  fail "the palette named on run.sh's command line is not loaded: $report"
cd "$caller"
end_program "$window"
left=$(files_other_than examples palettes stdout.txt stderr.txt exit-code program.pid)
[ -z "$left" ] || fail "files written in the caller's folder: $left"
echo "run folder tests passed ($SECONDS s)"
