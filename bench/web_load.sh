#!/usr/bin/env bash
# The browser edition against the desktop window, in one run on one machine:
# the share of one core at the main screen at rest, and in the Save As dialog
# at rest and with the pointer moving over it (60 moves a second), for the
# desktop program on a virtual X display and for Debian's chromium (headless)
# showing the site, with an empty page as the browser's floor; from a pointer
# move to the changed canvas beside the browser's next frame; from the start to
# the first picture beside the page's own load; and the site's compressed size.
# Goals: the tab at rest within 0.5% of a core, the pointer over a dialog at
# most twice the window's, .wasm + .js under 1 MB compressed.
# Usage: bench/web_load.sh [SITE [BITPAINT [SECONDS]]]
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/system/xvfb_lib.sh"
SITE=$(realpath "${1:-$here/../build-web/site}")
BITPAINT=$(realpath "${2:-$here/../build/run/bitpaint}")
RUN_DIR=$(dirname "$BITPAINT")
SPAN=${3:-10}
TICKS=$(getconf CLK_TCK)
[ -s "$SITE/bitpaint.wasm" ] || fail "no site in $SITE: scripts/web.sh builds one"

cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
# The share of one core process $1 uses over $SPAN seconds.
core_share() {
  local pid=$1 c0 c1 t0 t1
  c0=$(cpu_ticks "$pid")
  t0=$(date +%s%N)
  sleep "$SPAN"
  c1=$(cpu_ticks "$pid")
  t1=$(date +%s%N)
  awk -v c=$((c1 - c0)) -v hz="$TICKS" -v ns=$((t1 - t0)) 'BEGIN { printf "%.3f", 100 * c / hz / (ns / 1e9) }'
}

echo "== the desktop window"
start_xvfb
make_work_folder "$RUN_DIR" web-load
start_program $((SPAN * 4 + 120))
window=$(wait_for_window)
skip_startup "$window"
read -r W H < <(window_size "$window")
xdotool mousemove --window "$window" $((200 * W / 320)) $((120 * H / 200))
sleep 2
desktop_idle=$(core_share "$PROGRAM_PID")
xdotool key alt+f
for key in Down Down Down Return; do sleep 0.15; xdotool key "$key"; done
sleep 1
desktop_dialog=$(core_share "$PROGRAM_PID")
(
  for ((i = 0; ; i++)); do
    xdotool mousemove --window "$window" $(((60 + i % 200) * W / 320)) $((80 * H / 200))
    sleep 0.0166
  done
) &
mover=$!
desktop_moving=$(core_share "$PROGRAM_PID")
kill "$mover"
wait "$mover" 2>/dev/null || true

echo "== the browser"
sizes=$(cd "$SITE" && printf '{"wasm":%d,"js":%d,"data":%d,"page":%d,"wasmRaw":%d,"jsRaw":%d}' \
  "$(gzip -9 -c bitpaint.wasm | wc -c)" "$(gzip -9 -c bitpaint.js | wc -c)" "$(gzip -9 -c bitpaint.data | wc -c)" \
  "$(cat index.html page.js page.css | gzip -9 | wc -c)" "$(stat -c %s bitpaint.wasm)" "$(stat -c %s bitpaint.js)")
web=$(BITPAINT_WEB_SIZES=$sizes timeout $((SPAN * 8 + 120)) node "$here/web_load.mjs" "$SITE" "$SPAN") ||
  fail "the browser's measurement failed: $web"

"$PY" - "$desktop_idle" "$desktop_dialog" "$desktop_moving" "$web" <<'PYTHON'
import json
import sys

desktop_idle, desktop_dialog, desktop_moving = (float(v) for v in sys.argv[1:4])
w = json.loads(sys.argv[4])
s = w["sizes"]
rows = [
    ("main screen at rest", w["idle"], w["blankIdle"], desktop_idle),
    ("Save As at rest", w["dialogIdle"], w["blankIdle"], desktop_dialog),
    ("Save As, pointer moving", w["dialogMoving"], w["blankMoving"], desktop_moving),
]
print(f"{'share of one core':28} {'tab':>8} {'empty page':>11} {'window':>8} {'tab/window':>11}")
for label, tab, blank, window in rows:
    ratio = f"{tab / window:.2f}" if window > 0 else "-"
    print(f"{label:28} {tab:7.2f}% {blank:10.2f}% {window:7.2f}% {ratio:>11}")
print(f"pointer move to changed canvas: {w['putMs']:.2f} ms, the browser's next frame {w['frameMs']:.2f} ms "
      f"(median of {w['moves']} moves): ratio {w['putMs'] / w['frameMs']:.2f}")
print(f"start to first picture: {w['firstPictureMs']:.0f} ms, the page's own load {w['loadedMs']:.0f} ms: "
      f"ratio {w['firstPictureMs'] / w['loadedMs']:.2f}")
code = s["wasm"] + s["js"]
print(f"compressed (gzip -9): bitpaint.wasm {s['wasm']:,} + bitpaint.js {s['js']:,} = {code:,} bytes, "
      f"{code / 1e6:.2f} of the 1 MB goal (uncompressed {s['wasmRaw'] + s['jsRaw']:,}); "
      f"bitpaint.data {s['data']:,}, the page {s['page']:,}")
PYTHON
