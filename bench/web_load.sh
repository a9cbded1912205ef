#!/usr/bin/env bash
# The browser edition against the desktop window, in one run on one machine
# (bench/web_load.mjs measures the browser and the pointer rounds): the share
# of one core at the main screen and in the Save As dialog at rest, and in
# the dialog with the pointer moving over it (60 moves a second), where what
# the page adds to the browser (the tab less an empty page given the same
# moves) is set beside what the window adds (the program, and the X server
# less the X server moving the pointer where no window is); from a click to
# the changed canvas beside the browser's next frame; from the start to the
# first picture beside the page's own load; and the site's compressed size.
# Goals: the tab at rest within 0.5% of a core, the pointer over a dialog at
# most twice the window's, .wasm + .js under 1 MB compressed.
# Each round also moves the pointer in both pages at once and sets the two
# pages' renderer processes side by side.
# Then colour cycling, in rounds that take turns (bench/web_cycling.mjs for
# the tab): the title's "Press a key" and four ranges cycling with K (beside
# the main screen at rest), for the window (the program, and the X server
# beyond its share at rest) and the tab (its renderer process, and all of the
# browser's processes beyond their share at rest): the site with the drawing
# it chooses, the same with WebGL asked for, and with BITPAINT_WEB_BEFORE=SITE
# another build's site (the one before a change) in the same rounds.
# Goal: the tab within twice the window.
# Usage: bench/web_load.sh [SITE [BITPAINT [SECONDS [ROUNDS [CYCLING_ROUNDS]]]]]
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/system/xvfb_lib.sh
source "$here/../tests/system/xvfb_lib.sh"
SITE=$(realpath "${1:-$here/../build-web/site}")
BITPAINT=$(realpath "${2:-$here/../build/run/bitpaint}")
RUN_DIR=$(dirname "$BITPAINT")
SPAN=${3:-5}
ROUNDS=${4:-6}
CYCLING_ROUNDS=${5:-2}
[ -s "$SITE/bitpaint.wasm" ] || fail "no site in $SITE: scripts/web.sh builds one"

# Processor time of all threads of process $1 in nanoseconds (the scheduler's
# own count, finer than the clock ticks of /proc/PID/stat).
cpu_ns() { awk '{ n += $1 } END { printf "%.0f\n", n }' /proc/"$1"/task/*/schedstat; }
# The shares of one core the processes given use over one stretch of $SPAN
# seconds, on one line.
core_shares() {
  local pid i t0 t1 shares=""
  local -a c0=() c1=()
  for pid in "$@"; do c0+=("$(cpu_ns "$pid")"); done
  t0=$(date +%s%N)
  sleep "$SPAN"
  for pid in "$@"; do c1+=("$(cpu_ns "$pid")"); done
  t1=$(date +%s%N)
  for i in "${!c0[@]}"; do
    shares+="$(awk -v c=$((c1[i] - c0[i])) -v ns=$((t1 - t0)) 'BEGIN { printf "%.3f", 100 * c / ns }') "
  done
  echo "${shares% }"
}

# One round of the window's colour cycling, as a JSON object: a fresh
# program at the title's "Press a key", then at its main screen with a set
# of four cycle ranges opened (HERO.PCX, saved and given the ranges in its
# settings file), at rest and cycling them with K; the program's share and
# the X server's each time.
window_cycling() {
  local window title rest cycling
  make_work_folder "$RUN_DIR" "web-cycling-$1"
  start_program $((SPAN * 3 + 240)) "$BITPAINT"
  window=$(wait_for_window)
  xdo windowfocus "$window"
  xdo mousemove --window "$window" 20 20
  wait_for_phase "$window" 20 opening "the opening did not play" >&2
  xdo key space
  wait_for_phase "$window" 30 title "the title did not follow the opening" >&2
  sleep 5
  title=$(core_shares "$(program_pid)" "$(xvfb_pid)")
  skip_startup "$window" >&2
  settle 0.3
  save_hero_with_cycles
  file_item 1
  enter_name HERO.PCX
  xdo mousemove --window "$window" 20 20
  settle 2
  rest=$(core_shares "$(program_pid)" "$(xvfb_pid)")
  xdo key k
  settle 1
  cycling=$(core_shares "$(program_pid)" "$(xvfb_pid)")
  xdo key k
  drive_to_exit "$window" >/dev/null || fail "the cycling window did not end"
  wait_for_no_window
  printf '{"title":[%s],"rest":[%s],"cycling":[%s]}' "${title/ /,}" "${rest/ /,}" "${cycling/ /,}"
}

echo "== the desktop window at rest (load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores)"
start_xvfb
make_work_folder "$RUN_DIR" web-load
start_program $((SPAN * (ROUNDS * 8 + 8) + 300)) "$BITPAINT"
window=$(wait_for_editor)
read -r W H < <(window_size "$window")
eval "$(xdotool getwindowgeometry --shell "$window")"
# A strip of the screen above or below the window, as wide, for the X
# server's own floor.
if [ "$Y" -ge 40 ]; then
  free="\"freeX\":$X,\"freeY\":0,\"freeWidth\":$W,\"freeHeight\":$((Y - 10))"
elif [ $((1024 - Y - H)) -ge 40 ]; then
  free="\"freeX\":$X,\"freeY\":$((Y + H + 10)),\"freeWidth\":$W,\"freeHeight\":$((1024 - Y - H - 20))"
else
  fail "the window (${W}x$H at $X,$Y) leaves no room above or below it on the screen"
fi
xdotool mousemove --window "$window" $((200 * W / 320)) $((120 * H / 200))
sleep 2
desktop_idle=$(core_shares "$(program_pid)")
xdotool key alt+f
for key in Down Down Down Return; do sleep 0.15; xdotool key "$key"; done
xdotool mousemove --window "$window" $((60 * W / 320)) $((80 * H / 200))
sleep 1
desktop_dialog=$(core_shares "$(program_pid)")

echo "== the browser, and $ROUNDS rounds of the pointer moving in both"
sizes=$(cd "$SITE" && printf '{"wasm":%d,"js":%d,"data":%d,"page":%d,"wasmRaw":%d,"jsRaw":%d}' \
  "$(gzip -9 -c bitpaint.wasm | wc -c)" "$(gzip -9 -c bitpaint.js | wc -c)" "$(gzip -9 -c bitpaint.data | wc -c)" \
  "$(cat index.html page.js picture.js exchange.js page.css | gzip -9 | wc -c)" "$(stat -c %s bitpaint.wasm)" "$(stat -c %s bitpaint.js)")
desktop="{\"window\":$window,\"pid\":$(program_pid),\"xvfb\":$(xvfb_pid),\"width\":$W,\"height\":$H,$free}"
web=$(BITPAINT_WEB_SIZES=$sizes BITPAINT_DESKTOP=$desktop timeout $((SPAN * ROUNDS * 8 + 180)) \
  node "$here/web_load.mjs" "$SITE" "$SPAN" "$ROUNDS") || fail "the browser's measurement failed: $web"

drive_to_exit "$window" >/dev/null || fail "the window did not end"
wait_for_no_window

echo "== colour cycling, $CYCLING_ROUNDS rounds of the window and the tab (load average $(cut -d' ' -f1-3 /proc/loadavg))"
sites=("this build=$SITE" "this build, WebGL asked for=$SITE?canvas=webgl")
[ -z "${BITPAINT_WEB_BEFORE:-}" ] || sites+=("before=$(realpath "$BITPAINT_WEB_BEFORE")")
cycling="["
for ((round = 1; round <= CYCLING_ROUNDS; round++)); do
  desktop_round=$(window_cycling "$round")
  tab_round=$(timeout $((SPAN * 3 * ${#sites[@]} + 300)) node "$here/web_cycling.mjs" "$SPAN" "${sites[@]}") ||
    fail "the browser's cycling measurement failed: $tab_round"
  [ "$round" -eq 1 ] || cycling+=","
  cycling+="{\"window\":$desktop_round,\"tab\":$tab_round}"
done
cycling+="]"

echo "== done (load average $(cut -d' ' -f1-3 /proc/loadavg))"
"$PY" "$here/web_load_report.py" "$desktop_idle" "$desktop_dialog" "$web" "$cycling"
