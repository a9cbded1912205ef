#!/usr/bin/env bash
# Builds the browser edition, a static site, into build-web/site/: index.html,
# the page's script, style and icon, the web app's manifest and icons,
# bitpaint.js, bitpaint.wasm, bitpaint.data and the service worker that keeps
# them for visits without the network.
# Any web server can host that folder as it is.
#   web.sh            install what is missing, build
#   web.sh --serve    the same, then serve the site on 127.0.0.1 and print its
#                     address (port BITPAINT_WEB_PORT, 8000 unless set)
#   web.sh --build-dir DIR   build in DIR instead of build-web (the tests'
#                     own tree); DIR/site is the site
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: $0 [--serve] [--build-dir DIR]" >&2
  exit 2
}
serve=0
tree=build-web
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --build-dir) [ $# -ge 2 ] || usage; tree=$2; shift ;;
    *) usage ;;
  esac
  shift
done
port=${BITPAINT_WEB_PORT:-8000}
if ! [[ $port =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "BITPAINT_WEB_PORT must be a port number from 1 to 65535, not '$port'" >&2
  exit 2
fi

scripts/install-deps.sh web
# Debian's emscripten finds its Node.js modules there also under a Node.js
# that is not Debian's own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# emcmake would run the build's own programs with a Node.js option that
# newer Node.js versions refuse: the toolchain is named here instead.
toolchain=$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
cmake -S . -B "$tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" -DCMAKE_BUILD_TYPE=Release -DBITPAINT_WERROR=ON >/dev/null
ninja -C "$tree" -j"${BITPAINT_JOBS:-$(nproc)}"
echo "The site is in $tree/site/."
if [ "$serve" -eq 1 ]; then
  echo "Serving it at http://127.0.0.1:$port/ (Ctrl+C ends)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$tree/site" "$port"
fi
