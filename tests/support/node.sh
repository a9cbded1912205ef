#!/bin/sh
# Runs a test written in JavaScript: with the Node.js the build found (the
# first argument), or with the one BITPAINT_TEST_NODE names for this run
# (scripts/test.sh runs these tests again with Debian's own).
found=$1
shift
exec "${BITPAINT_TEST_NODE:-$found}" "$@"
