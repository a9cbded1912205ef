#!/usr/bin/env bash
# The installed program: `cmake --install` into a temporary prefix (or a tree
# installed already, such as the Debian package's /usr) holds the program,
# its data files and manual, a valid desktop entry, the icon at every size and
# a manual page without warnings, of the version the program prints. Started from another folder with a fresh
# home, the program creates ~/Bitpaint, copies the data files there and shows
# the editor; started again, it keeps a changed DEFAULT.PAL (and uses it) and
# copies back only what is missing.
# Usage: install_test.sh BUILD_DIR RUN_DIR          install the build (with $CMAKE, or cmake) and check it
#        install_test.sh --installed PREFIX [RUN_DIR] check an installed tree
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
HERE=$(realpath "$(dirname "$0")")
check() { timeout 60 "$PY" "$HERE/picture_check.py" "$@"; }
sizes=(16 32 48 64 128 256)

if [ "${1:-}" = --installed ]; then
  PREFIX=$(realpath "$2")
  RUN_DIR=${3:+$(realpath "$3")}
else
  BUILD_DIR=$(realpath "$1")
  RUN_DIR=$(realpath "$2")
  PREFIX=$TMP_ROOT/prefix
  echo "== cmake --install into $PREFIX ($SECONDS s)"
  "${CMAKE:-cmake}" --install "$BUILD_DIR" --prefix "$PREFIX" >"$TMP_ROOT/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$TMP_ROOT/install.log")"
fi
SHARE=$PREFIX/share/bitpaint
BITPAINT=$PREFIX/bin/bitpaint

echo "== the installed tree ($SECONDS s)"
[ -x "$BITPAINT" ] || fail "no program at $BITPAINT"
for name in DEFAULT.PAL MANUAL.DOC; do
  [ -s "$SHARE/$name" ] || fail "no $name in $SHARE"
done
if [ -n "$RUN_DIR" ]; then
  # Every data file the build puts in its run folder is installed as it is.
  for file in "$RUN_DIR"/*.PAL "$RUN_DIR"/*.DAT "$RUN_DIR"/MANUAL.DOC; do
    [ -e "$file" ] || continue
    cmp -s "$file" "$SHARE/$(basename "$file")" || fail "$(basename "$file") is not installed as built"
  done
fi

desktop=$PREFIX/share/applications/bitpaint.desktop
[ -s "$desktop" ] || fail "no desktop entry at $desktop"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate warns: $report"
grep -qx 'Exec=bitpaint %f' "$desktop" || fail "the desktop entry does not start bitpaint with the file"
grep -q '^MimeType=.*image/x-pcx;' "$desktop" || fail "the desktop entry does not declare PCX sheets"
grep -qx 'Exec=bitpaint --skip-intro' "$desktop" || fail "the desktop entry has no start without the intro"
grep -qx 'Name=Start without the intro' "$desktop" || fail "the desktop entry's action has no name"
grep -qx 'Icon=bitpaint' "$desktop" || fail "the desktop entry does not name the icon"

icons=()
for size in "${sizes[@]}"; do
  icons+=("$size=$PREFIX/share/icons/hicolor/${size}x${size}/apps/bitpaint.png")
done
report=$(check icons "${icons[@]}") || fail "icons: $report"

man_page=$PREFIX/share/man/man1/bitpaint.1.gz
[ -s "$man_page" ] || fail "no manual page at $man_page"
MANWIDTH=80 man --warnings -l "$man_page" >"$TMP_ROOT/man.txt" 2>"$TMP_ROOT/man-warnings.txt" ||
  fail "man cannot show the page: $(cat "$TMP_ROOT/man-warnings.txt")"
[ ! -s "$TMP_ROOT/man-warnings.txt" ] || fail "the manual page has warnings: $(cat "$TMP_ROOT/man-warnings.txt")"
# shellcheck disable=SC2088 # the page names the folder as a user writes it
grep -q '~/Bitpaint' "$TMP_ROOT/man.txt" || fail "the manual page does not name ~/Bitpaint"
grep -q "share/bitpaint" "$TMP_ROOT/man.txt" || fail "the manual page does not name the installed data files"

# The companion commands and their pages.
for command in bitpaint-export bitpaint-import; do
  [ -x "$PREFIX/bin/$command" ] || fail "no program at $PREFIX/bin/$command"
  "$PREFIX/bin/$command" --help | grep -q -- '--size WxH' || fail "$command --help shows no usage"
  page=$PREFIX/share/man/man1/$command.1.gz
  [ -s "$page" ] || fail "no manual page at $page"
  MANWIDTH=80 man --warnings -l "$page" >"$TMP_ROOT/man-$command.txt" 2>"$TMP_ROOT/man-warnings.txt" ||
    fail "man cannot show the $command page: $(cat "$TMP_ROOT/man-warnings.txt")"
  [ ! -s "$TMP_ROOT/man-warnings.txt" ] || fail "the $command manual page has warnings: $(cat "$TMP_ROOT/man-warnings.txt")"
  grep -q 'EXIT STATUS' "$TMP_ROOT/man-$command.txt" || fail "the $command manual page has no exit status"
done

echo "== the command line, without a display ($SECONDS s)"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$BITPAINT" --help) || fail "bitpaint --help failed"
grep -q -- '--skip-intro' <<<"$out" || fail "bitpaint --help shows no usage: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$BITPAINT" --version) || fail "bitpaint --version failed"
grep -qx 'bitpaint [0-9.]*' <<<"$out" || fail "bitpaint --version printed: $out"
# One version: the manual pages' footers say the one --version prints.
version=${out#bitpaint }
for page in man man-bitpaint-export man-bitpaint-import; do
  footer=$(grep -v '^ *$' "$TMP_ROOT/$page.txt" | tail -n 1)
  [[ $footer == "Bitpaint $version "* ]] || fail "$page.txt ends '$footer', not with the version --version prints ($version)"
done
code=0
env -u DISPLAY -u WAYLAND_DISPLAY "$BITPAINT" --bogus >"$TMP_ROOT/bogus.out" 2>"$TMP_ROOT/bogus.err" || code=$?
[ "$code" -eq 2 ] || fail "an unknown option ended with $code, expected 2"
[ ! -s "$TMP_ROOT/bogus.out" ] || fail "an unknown option printed on standard output"
if ! grep -q 'unknown option --bogus' "$TMP_ROOT/bogus.err" || ! grep -q '^usage: bitpaint' "$TMP_ROOT/bogus.err"; then
  fail "an unknown option did not say so with the usage: $(cat "$TMP_ROOT/bogus.err")"
fi

start_xvfb

# run_from_elsewhere HOME ENTRY [ARGUMENT...]
# Start the installed program with HOME and the arguments in a folder of its
# own, wait for the main screen (keys pass the start-up animations), and lead
# it to its exit. ENTRY is a palette entry the main screen must show
# ("INDEX R G B"), or "-".
run_from_elsewhere() {
  local home=$1 entry=$2 folder
  shift 2
  folder=$(mktemp -d "$TMP_ROOT/elsewhere.XXXXXX")
  cd "$folder"
  HOME=$home start_program 120 "$BITPAINT" "$@"
  local window shot
  window=$(wait_for_window)
  [ -d "$home/Bitpaint" ] || fail "no folder $home/Bitpaint once the window is up: $(cat stderr.txt)"
  skip_startup "$window"
  # The pointer over a place of the picture where nothing reacts to it.
  timeout 10 xdotool mousemove --window "$window" 5 5 2>/dev/null || true
  sleep 0.3
  # Screenshots land in the folder the program works in.
  cd "$home/Bitpaint"
  shot=$(screenshot)
  check main "$shot" || fail "the screenshot $shot does not show the main screen"
  grep -qxF "bitpaint: screenshot saved as $shot in ~/Bitpaint" "$folder/stderr.txt" ||
    fail "the screenshot's line does not name ~/Bitpaint: $(grep screenshot "$folder/stderr.txt")"
  if [ "$entry" != - ]; then
    local -a shown
    read -r -a shown <<<"$entry"
    report=$(check main "$shot" "${shown[@]}") || fail "the main screen's palette: $report"
  fi
  rm -f bitpaint-*.png
  cd "$folder"
  local code
  code=$(drive_to_exit "$window") || exit 1
  [ "$code" -eq 0 ] || fail "exit code $code, expected 0: $(tail -n 20 stderr.txt)"
  # Nothing of the program's landed in the folder it was started in.
  local left
  left=$(files_other_than stdout.txt stderr.txt exit-code program.pid)
  [ -z "$left" ] || fail "files written where the program was started: $left"
}

# Every data file of the share folder is in ~/Bitpaint, identical unless
# named as changed.
same_as_installed() {
  local user=$1 file name
  shift
  for file in "$SHARE"/*; do
    name=$(basename "$file")
    [[ " $* " == *" $name "* ]] && continue
    cmp -s "$file" "$user/$name" || fail "$name in $user differs from $SHARE/$name"
  done
}

echo "== first start from another folder with a fresh home ($SECONDS s)"
home=$TMP_ROOT/home
mkdir "$home"
run_from_elsewhere "$home" -
same_as_installed "$home/Bitpaint"
grep -q "created the folder '$home/Bitpaint'" stderr.txt || fail "the first start did not say so: $(cat stderr.txt)"

echo "== a changed DEFAULT.PAL in ~/Bitpaint stays and is used ($SECONDS s)"
user=$home/Bitpaint
# Palette entry 200 becomes 6-bit (10, 20, 30): file bytes 40, 80, 120.
"$PY" "$LIB_DIR/palette_files.py" entry "$user/DEFAULT.PAL" 200 40 80 120
cp "$user/DEFAULT.PAL" "$TMP_ROOT/changed.pal"
rm "$user/MANUAL.DOC"
run_from_elsewhere "$home" "200 $(((10 * 255 + 31) / 63)) $(((20 * 255 + 31) / 63)) $(((30 * 255 + 31) / 63))"
cmp -s "$user/DEFAULT.PAL" "$TMP_ROOT/changed.pal" || fail "the changed DEFAULT.PAL was overwritten"
same_as_installed "$user" DEFAULT.PAL
told=$(grep -v '^bitpaint: screenshot saved as bitpaint-[0-9]*\.png in ~/Bitpaint$' stderr.txt || true)
[ -z "$told" ] || fail "the second start printed: $told"

echo "== a sheet named on the command line, as a file manager passes it, without the intro ($SECONDS s)"
# Palette entry 201 of the sheet is 6-bit (12, 34, 56): file bytes 48, 136, 224.
mkdir -p "$TMP_ROOT/sheets"
# The rest of its palette is DEFAULT.PAL's, so that the main screen's colours are there.
"$PY" "$LIB_DIR/palette_files.py" sheet "$TMP_ROOT/sheets/HERO.PCX" "$SHARE/DEFAULT.PAL" 201 48 136 224
run_from_elsewhere "$home" "201 $(((12 * 255 + 31) / 63)) $(((34 * 255 + 31) / 63)) $(((56 * 255 + 31) / 63))" \
  --skip-intro "$TMP_ROOT/sheets/HERO.PCX" --size 32x16 --count 12
[ -e "$TMP_ROOT/sheets/HERO.PCX" ] || fail "the sheet named on the command line is gone"

echo "install tests passed ($SECONDS s)"
