#!/usr/bin/env bash
# Installs the Debian packages Bitpaint needs, if any are missing:
#   install-deps.sh run      what building and running the editor needs
#   install-deps.sh web      what building the browser edition needs
#   install-deps.sh package  the run set and what making the Debian package needs
#   install-deps.sh test     all that and the tools the tests use (the default),
#                            with the browser drivers and game engines from npm
#                            (tests/web/browser, tests/export/engines)
# Uses sudo when not run as root; without sudo it says what to run as root.
set -euo pipefail

usage() {
  echo "usage: $0 [run|web|package|test]" >&2
  exit 2
}

# Building and running the editor. GoogleTest, Google Benchmark and
# SDL2_image are here too: configuring the build tree needs them, as the
# tests and benchmarks are part of it.
run_packages=(
  cmake ninja-build g++ pkg-config                   # the build
  libsdl2-dev libpng-dev                             # the program: window, PNG screenshots
  libx11-dev libxext-dev                             # X11: its connection, shared-memory pictures
  libgif-dev                                         # bitpaint-export: animated GIFs
  zlib1g-dev                                         # CRC-32 of the recovery journal's records
  googletest libgtest-dev libgmock-dev               # the unit tests
  libbenchmark-dev libsdl2-image-dev                 # the benchmarks and their PCX peer
)
# The browser edition: the WebAssembly compiler, the Node.js it runs its own
# steps with (and the data generators in), and a server for --serve.
web_packages=(
  cmake ninja-build emscripten nodejs python3
)
# The tests' own tools.
test_packages=(
  clang libclang-rt-dev                              # fuzzing and its sanitizer runtime
  imagemagick netpbm python3 python3-pil             # other PCX readers and writers
  gimp                                               # indexed GIFs for the importer, in batch mode
  gimp-data                                          # GIMP's own palettes, read as users' palettes
  xvfb xdotool x11-utils tmux                        # the real-window and terminal tests
  desktop-file-utils man-db                          # the installed tree's checks
  shellcheck                                         # the shell scripts' check
)
# The Debian package: cpack's dependency scan (file, dpkg-shlibdeps).
package_packages=(
  file dpkg-dev
)
# The browser edition's tests: its build, the browsers they drive (chromium,
# and Firefox ESR as a second engine), and npm for the drivers. A Node.js from
# elsewhere than Debian may bring its own npm, which Debian's npm package
# cannot be installed beside.
browser_test_packages=(emscripten nodejs chromium firefox-esr)
# The tests run by Node.js run with Debian's own Node.js too, which
# scripts/debian-node.sh unpacks beside the build without installing it: the
# built-in modules Debian keeps apart in /usr/share/nodejs, and the libraries
# its libnode links to.
browser_test_packages+=(node-acorn node-cjs-module-lexer node-undici node-busboy
                        libuv1 libc-ares2 libnghttp2-14 libbrotli1 libicu72)
dpkg-query -W -f='${Provides}' nodejs 2>/dev/null | grep -qw npm || browser_test_packages+=(npm)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}" "${package_packages[@]}" "${browser_test_packages[@]}") ;;
  *) usage ;;
esac
[ $# -le 1 ] || usage
set_name=${1:-test}

# npm ci in a test folder of the source tree, at the versions its lock file
# names, unless its packages are there and newer than the lock file:
# `install_npm_folder FOLDER WHAT PACKAGE...`.
install_npm_folder() {
  local folder="${0%/*}/../$1" what=$2 package
  shift 2
  # Only beside the source tree the tests are in.
  [ -f "$folder/package-lock.json" ] || return 0
  local installed=yes
  for package in "$@"; do
    [ -f "$folder/node_modules/$package/package.json" ] || installed=no
  done
  if [ "$installed" = yes ] && [ "$folder/node_modules/.package-lock.json" -nt "$folder/package-lock.json" ]; then
    return 0
  fi
  echo "Installing $what (npm ci in ${folder#"${0%/*}/../"})"
  if ! npm ci --prefix "$folder" --no-audit --no-fund --loglevel=warn; then
    echo "Installing $what from npm failed." >&2
    exit 1
  fi
}

# The browser edition's tests drive chromium with playwright-core and Firefox
# with puppeteer-core from npm (neither downloads a browser), at the last
# versions that declare Debian 12's own Node.js 18 (playwright-core 1.61,
# puppeteer-core 24); the exporter's
# JSON is loaded in the game engines that read it (Phaser 3 and 4, PixiJS 8).
install_browser_driver() {
  [ "$set_name" = test ] || return 0
  install_npm_folder tests/web/browser "the browser tests' drivers" playwright-core puppeteer-core
  install_npm_folder tests/export/engines "the game engines of the exporter's test" phaser3 phaser4 pixi.js
}

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "This script installs Debian packages and needs dpkg and apt; install these by hand: ${packages[*]}" >&2
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  install_browser_driver
  exit 0
fi

# What root would run: one line to copy.
root_command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
tell_root_command() {
  {
    echo "Run this one command as root (for instance after 'su -'), then start again:"
    echo "  $root_command"
  } >&2
}

as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    {
      echo "Missing Debian packages: ${missing[*]}"
      echo "Installing them needs root, and sudo is not installed."
    } >&2
    tell_root_command
    exit 1
  fi
  # sudo drops the environment, so the frontend goes through env after it.
  as_root=(sudo "${as_root[@]}")
fi

echo "Installing: ${missing[*]}"
if ! "${as_root[@]}" apt-get update -qq ||
   ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "Installing the missing packages failed." >&2
  [ "$(id -u)" -eq 0 ] || tell_root_command
  exit 1
fi
install_browser_driver
