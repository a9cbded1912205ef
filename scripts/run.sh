#!/usr/bin/env bash
# Installs what building and running needs, if missing, builds Bitpaint (the
# editor, bitpaint-export beside it and everything else `cmake --install build`
# installs) and starts it in its run folder (build/run), which holds the
# program and its data files. Sheets you save land there too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
scripts/configure.sh
ninja -C build installed
cd build/run
exec ./bitpaint
