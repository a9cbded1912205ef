#!/usr/bin/env bash
# Builds the Debian package of Bitpaint for /usr in build-package/ (a build
# of its own, without sanitizers) and prints its path. Install it with
#   sudo apt install ./build-package/bitpaint_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DBITPAINT_SANITIZE=OFF -DBITPAINT_BENCH=OFF -DBITPAINT_WERROR=ON >/dev/null
ninja -C build-package bitpaint bitpaint_data icon man_page
rm -f build-package/bitpaint_*.deb
(cd build-package && cpack -G DEB >/dev/null)
ls build-package/bitpaint_*.deb
