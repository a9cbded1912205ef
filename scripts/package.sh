#!/usr/bin/env bash
# Builds the Debian package of Bitpaint for /usr in build-package/ (a build
# of its own, without sanitizers) and prints its path. Install it with
#   sudo apt install ./build-package/bitpaint_*.deb
# (as root: apt install ./build-package/bitpaint_*.deb). Builds with as many
# jobs as CMAKE_BUILD_PARALLEL_LEVEL says, when it is set.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DBITPAINT_SANITIZE=OFF -DBITPAINT_BENCH=OFF -DBITPAINT_WERROR=ON >/dev/null
# Everything the install rules install, and nothing else (no tests).
cmake --build build-package --target installed
rm -f build-package/bitpaint_*.deb
if ! (cd build-package && cpack -G DEB >cpack.log 2>&1); then
  cat build-package/cpack.log >&2
  echo "Making the package failed; cpack's output is above (and in build-package/cpack.log)." >&2
  exit 1
fi
ls build-package/bitpaint_*.deb
