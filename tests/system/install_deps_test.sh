#!/usr/bin/env bash
# scripts/install-deps.sh run as a user who is not root, on the real package
# database and on an empty one (dpkg reads DPKG_ADMINDIR), so that every
# package counts as missing:
#   - no sudo on the PATH: the missing packages of the set asked for (run,
#     web, package or test), the one command to run as root, exit 1;
#   - a sudo that refuses (as for a user not in sudoers): the frontend handed
#     through sudo, the same advice, exit 1;
#   - a bad argument: usage, exit 2;
#   - nothing missing: silent, exit 0.
# The script is never run as root here: with packages missing it would install.
# Usage: install_deps_test.sh INSTALL_DEPS
set -euo pipefail
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$1" "$work/install-deps.sh"
chmod 755 "$work/install-deps.sh"
mkdir "$work/dpkg" "$work/bin" "$work/sudo-bin"
: >"$work/dpkg/status"
# A PATH of the few commands the script uses, and no sudo.
for tool in bash env dpkg-query grep id apt-get; do
  path=$(command -v "$tool") || { echo "no $tool here"; exit 77; }
  ln -s "$path" "$work/bin/$tool"
done
# A sudo that notes what it was asked to run and refuses.
cat >"$work/sudo-bin/sudo" <<'SUDO'
#!/bin/bash
printf '%s\n' "$*" >>"${0%/*}/asked"
echo "sudo: you are not allowed to run this" >&2
exit 1
SUDO
chmod 755 "$work/sudo-bin/sudo"
chmod -R a+rwX "$work/sudo-bin"

# Runs the copy as an unprivileged user with the given PATH: `as_user PATH
# ADMINDIR ARGS...`, the output in $work/out and $work/err, the status in $code.
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "no setpriv to leave root"; exit 77; }
  drop=("$(command -v setpriv)" --reuid=nobody --regid=nogroup --clear-groups)
else
  drop=()
fi
as_user() {
  local path=$1 admindir=$2
  shift 2
  code=0
  env -i PATH="$path" HOME="$work" ${admindir:+DPKG_ADMINDIR="$admindir"} \
    "${drop[@]}" "$work/bin/bash" "$work/install-deps.sh" "$@" >"$work/out" 2>"$work/err" || code=$?
}
has() { grep -qF -- "$1" "$work/$2" || fail "$2 lacks '$1': $(cat "$work/$2")"; }
has_word() { grep -qwF -- "$1" "$work/$2" || fail "$2 lacks '$1': $(cat "$work/$2")"; }
lacks() { ! grep -qwF -- "$1" "$work/$2" || fail "$2 has '$1': $(cat "$work/$2")"; }

[ "$(env -i "${drop[@]}" "$work/bin/id" -u)" -ne 0 ] || fail "the script would run as root"

echo "== no sudo, the editor's packages missing"
as_user "$work/bin" "$work/dpkg" run
[ "$code" -eq 1 ] || fail "exit $code, expected 1"
[ ! -s "$work/out" ] || fail "standard output: $(cat "$work/out")"
has "Missing Debian packages: cmake ninja-build g++ pkg-config libsdl2-dev" err
has "sudo is not installed" err
has "  apt-get update && apt-get install -y --no-install-recommends cmake ninja-build" err
for tool in clang imagemagick xvfb xdotool tmux; do lacks "$tool" err; done

echo "== no sudo, the packaging's packages missing"
as_user "$work/bin" "$work/dpkg" package
[ "$code" -eq 1 ] || fail "exit $code, expected 1"
has "libsdl2-image-dev file dpkg-dev" err
for tool in clang imagemagick xvfb xdotool tmux man-db; do lacks "$tool" err; done

echo "== no sudo, the browser edition's packages missing"
as_user "$work/bin" "$work/dpkg" web
[ "$code" -eq 1 ] || fail "exit $code, expected 1"
has "Missing Debian packages: cmake ninja-build emscripten nodejs python3" err
for tool in g++ libsdl2-dev clang chromium firefox-esr; do lacks "$tool" err; done

echo "== no sudo, the tests' packages missing too"
as_user "$work/bin" "$work/dpkg" test
[ "$code" -eq 1 ] || fail "exit $code, expected 1"
# Every set's packages, in whatever order the sets list them.
for p in cmake libsdl2-image-dev clang libclang-rt-dev imagemagick netpbm python3 python3-pil gimp gimp-data xvfb xdotool \
         x11-utils tmux desktop-file-utils man-db shellcheck file dpkg-dev emscripten nodejs chromium firefox-esr npm; do
  has_word "$p" err
done
has "Run this one command as root" err
cp "$work/err" "$work/err-test"
as_user "$work/bin" "$work/dpkg"
{ [ "$code" -eq 1 ] && cmp -s "$work/err" "$work/err-test"; } || fail "no argument differs from 'test'"

echo "== a sudo that refuses"
as_user "$work/sudo-bin:$work/bin" "$work/dpkg" run
[ "$code" -eq 1 ] || fail "exit $code, expected 1"
has "env DEBIAN_FRONTEND=noninteractive apt-get update" sudo-bin/asked
has "Installing the missing packages failed." err
has "  apt-get update && apt-get install -y --no-install-recommends cmake" err

echo "== a bad argument"
as_user "$work/bin" "$work/dpkg" everything
[ "$code" -eq 2 ] || fail "exit $code, expected 2"
has "usage:" err

echo "== nothing missing"
as_user "$work/bin" "" test
if [ "$code" -eq 1 ] && grep -q "Missing Debian packages" "$work/err"; then
  echo "(some of the tests' packages are not installed here: $(sed -n 's/^Missing Debian packages: //p' "$work/err"))"
  exit 77
fi
[ "$code" -eq 0 ] || fail "exit $code with everything installed: $(cat "$work/err")"
{ [ ! -s "$work/out" ] && [ ! -s "$work/err" ]; } || fail "output with everything installed"
echo "all answers as expected"
