#!/usr/bin/env bash
# Configures the first build tree (build/) the one way scripts/run.sh and
# scripts/test.sh both use, so running the editor and then the tests (or the
# other way round) rebuilds nothing. Options that change how the code is
# compiled are all given, whatever an earlier configure left in the cache.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBITPAINT_WERROR=ON \
  -DBITPAINT_SANITIZE=OFF -DBITPAINT_FUZZ=OFF -DBITPAINT_SDL=ON -DBITPAINT_BENCH=ON >/dev/null
