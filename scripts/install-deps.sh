#!/usr/bin/env bash
# Installs the Debian packages Bitpaint needs to build, run and test, if any
# are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config                 # build
  libsdl2-dev libpng-dev                           # the program: window, PNG screenshots
  googletest libgtest-dev libgmock-dev             # unit tests
  libbenchmark-dev libsdl2-image-dev python3-pil   # benchmarks and their peers
  clang libclang-rt-dev                            # fuzzing
  imagemagick netpbm python3                       # other PCX readers and writers in the tests
  xvfb xdotool x11-utils tmux                      # the real-window and terminal tests
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
