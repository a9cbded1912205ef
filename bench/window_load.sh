#!/usr/bin/env bash
# What the window costs, measured side by side in one run on one virtual X
# display (see window_load.py for what is measured): this build with the
# automatic renderer choice (the goals: at most 30 MB, 40 ms to the first
# picture, one wakeup a second idle, one wakeup a pointer move) and with the
# accelerated renderer asked for; an earlier build given as
# BEFORE=path/to/bitpaint with its automatic choice; and, when installed, the
# peer 256-colour editor grafx2 in its own clean home folder, with SDL's
# default renderer and with its software framebuffer.
# Each subject is measured ROUNDS times (3 unless set), the pictures of every
# stretch kept in SHOTS (a folder of the run unless set).
# Usage: [ROUNDS=N] [SHOTS=DIR] bench/window_load.sh [BITPAINT [RUN_DIR [SECONDS]]]
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/system/xvfb_lib.sh
source "$here/../tests/system/xvfb_lib.sh"
BITPAINT=$(realpath "${1:-$here/../build/run/bitpaint}")
RUN_DIR=$(realpath "${2:-$(dirname "$BITPAINT")}")
SPAN=${3:-10}
framebuffer="SDL_RENDER_DRIVER=software,SDL_FRAMEBUFFER_ACCELERATION=0"

start_xvfb
subjects=()
if [ -n "${BEFORE:-}" ]; then
  subjects+=("Bitpaint before, automatic choice|bitpaint||$(realpath "$BEFORE")")
fi
subjects+=("Bitpaint, automatic choice (goals)|bitpaint||$BITPAINT")
subjects+=("Bitpaint --skip-intro, automatic choice|bitpaint||$BITPAINT --skip-intro")
subjects+=("Bitpaint, BITPAINT_RENDERER=accelerated|bitpaint|BITPAINT_RENDERER=accelerated|$BITPAINT")
if command -v grafx2 >/dev/null; then
  subjects+=("peer, SDL default renderer|peer||$(command -v grafx2)")
  subjects+=("peer, SDL software framebuffer|peer|$framebuffer|$(command -v grafx2)")
fi
ROUNDS=${ROUNDS:-3}
SHOTS=${SHOTS:-$(mktemp -d "${TMPDIR:-/tmp}/bitpaint-window-load.XXXXXX")}
timeout $(((SPAN * 3 + 30) * ROUNDS * ${#subjects[@]} + 120)) "$PY" "$here/window_load.py" "$SPAN" "$ROUNDS" \
  "$RUN_DIR" "$SHOTS" "${subjects[@]}"
