#!/usr/bin/env bash
# Builds the browser edition for the browser tests, after checking that what
# they need is there: emscripten, Node.js, chromium and the driver from npm.
# Usage: web_site_build.sh SOURCE TREE
set -euo pipefail
source=$1
tree=$2
fail() { echo "FAIL: $*"; exit 1; }
for tool in emcc node chromium; do
  command -v "$tool" >/dev/null || fail "no $tool: scripts/install-deps.sh test installs what the browser tests need"
done
[ -f "$source/tests/web/browser/node_modules/playwright-core/package.json" ] ||
  fail "no playwright-core in tests/web/browser: scripts/install-deps.sh test installs it"
# The site's build shares the machine with the other tests.
BITPAINT_JOBS=${BITPAINT_JOBS:-4} "$source/scripts/web.sh" --build-dir "$tree" >"$tree.log" 2>&1 ||
  { grep -v '^var Module' "$tree.log" | tail -n 40 | cut -c1-300; fail "the site did not build (log: $tree.log)"; }
for file in index.html page.js page.css exchange.js favicon.png manifest.webmanifest icon-192.png icon-512.png \
            icon-maskable-192.png icon-maskable-512.png bitpaint.js bitpaint.wasm bitpaint.data service-worker.js; do
  [ -s "$tree/site/$file" ] || fail "the site lacks $file"
done
echo "the site is built in $tree/site"
