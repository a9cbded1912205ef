#!/usr/bin/env bash
# The Debian package, made as a user makes it: scripts/package.sh in a fresh
# clone of the source (what is committed, nothing built), which must end
# with a package whose files all lie under /usr, the program, bitpaint-export
# and the data files among them, with the libraries it needs as dependencies,
# of the version its program prints.
# Then a plain cpack in an existing build tree, whatever its install prefix
# (/usr/local by default): its package lies under /usr too.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
SOURCE=$(realpath "$1")
BUILD=$(realpath "$2")
for tool in git dpkg-deb dpkg-shlibdeps file cpack; do
  command -v "$tool" >/dev/null || { echo "no $tool here"; exit 77; }
done
git -C "$SOURCE" rev-parse --git-dir >/dev/null 2>&1 || { echo "$SOURCE is no git checkout"; exit 77; }
work=$(mktemp -d /tmp/bitpaint-package.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Every file of the package lies under /usr; prints the listing's paths.
contents() {
  dpkg-deb -c "$1" | awk '{ print $6 }' | sed 's|^\./|/|; s| -> .*||'
}
check_package() {
  local deb=$1 paths
  paths=$(contents "$deb") || fail "dpkg-deb cannot read $deb"
  local outside
  outside=$(echo "$paths" | grep -v -e '^/$' -e '^/usr/' || true)
  [ -z "$outside" ] || fail "$deb holds files outside /usr: $outside"
  for wanted in /usr/bin/bitpaint /usr/bin/bitpaint-export /usr/bin/bitpaint-import /usr/share/bitpaint/DEFAULT.PAL \
      /usr/share/bitpaint/MELBAX.DAT /usr/share/bitpaint/VORLUNE.DAT /usr/share/bitpaint/MANUAL.DOC \
      /usr/share/man/man1/bitpaint.1.gz /usr/share/man/man1/bitpaint-export.1.gz /usr/share/man/man1/bitpaint-import.1.gz \
      /usr/share/applications/bitpaint.desktop /usr/share/icons/hicolor/256x256/apps/bitpaint.png; do
    echo "$paths" | grep -qx "$wanted" || fail "$deb lacks $wanted: $paths"
  done
  # One version: the package's is the one its program prints.
  local unpacked version printed
  unpacked=$(mktemp -d "$work/unpacked.XXXXXX")
  dpkg-deb -x "$deb" "$unpacked"
  version=$(dpkg-deb -f "$deb" Version)
  printed=$(env -u DISPLAY -u WAYLAND_DISPLAY "$unpacked/usr/bin/bitpaint" --version) ||
    fail "the packaged bitpaint --version failed"
  [ "$printed" = "bitpaint $version" ] || fail "$deb is version $version, its program prints '$printed'"
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libsdl2 libpng libgif; do
    [[ $depends == *"$library"* ]] || fail "$deb does not depend on $library: '$depends'"
  done
}

echo "== a fresh clone of the source ($SECONDS s)"
git clone -q "$SOURCE" "$work/source" || fail "git clone $SOURCE failed"
echo "at $(git -C "$work/source" log --oneline -1)"
[ ! -e "$work/source/build" ] || fail "the clone holds a build tree"

echo "== scripts/package.sh ($SECONDS s)"
status=0
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-3} bash "$work/source/scripts/package.sh" \
  >"$work/package.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "scripts/package.sh ended with $status: $(tail -n 40 "$work/package.log")"
deb=$(tail -n 1 "$work/package.log")
[[ $deb == build-package/bitpaint_*.deb ]] || fail "scripts/package.sh does not end with the package's path: $deb"
check_package "$work/source/$deb"
echo "$deb: $(contents "$work/source/$deb" | wc -l) paths, all under /usr"

echo "== a plain cpack in $BUILD ($SECONDS s)"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
mkdir "$work/plain"
(cd "$work/plain" && cpack --config "$BUILD/CPackConfig.cmake" -B "$work/plain" >cpack.log 2>&1) ||
  fail "cpack failed: $(cat "$work/plain/cpack.log")"
plain=$(ls "$work/plain"/bitpaint_*.deb) || fail "cpack made no package: $(cat "$work/plain/cpack.log")"
check_package "$plain"
echo "the package of a tree that installs to $prefix lies under /usr"
echo "both packages as expected"
