#!/usr/bin/env bash
# The monkey: a seeded random stream of mouse and keys sent to the program in
# a real window on a virtual X display, for a bounded time. Among the events
# are close requests (the window manager's close button) and SIGTERM; when
# the program ends it is started again. It fails on a sanitizer report in the
# program's standard error, an exit other than the normal one (a death by a
# signal, a non-zero code), or a window that stops answering the screenshot
# key (pressed every few seconds; a new picture must follow within a
# generous time).
# Usage: monkey_test.sh BITPAINT [DATA_DIR]
# BITPAINT_MONKEY_SECONDS sets how long the events go on (45 by default);
# BITPAINT_MONKEY_SEED replays the stream of a seed printed by an earlier run
# (the same events in the same order; the program's timing may still differ).
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "${2:-$(dirname "$BITPAINT")/../share/bitpaint}")
[ -s "$RUN_DIR/DEFAULT.PAL" ] || fail "no DEFAULT.PAL in $RUN_DIR"

seconds=${BITPAINT_MONKEY_SECONDS:-45}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  fail "BITPAINT_MONKEY_SECONDS must be a whole number of seconds above 0, not '$seconds'"
fi
seed=${BITPAINT_MONKEY_SEED:-$(( $(od -An -N4 -tu4 /dev/urandom) % 1000000000 ))}
[[ $seed =~ ^[0-9]+$ ]] || fail "BITPAINT_MONKEY_SEED must be a whole number, not '$seed'"
echo "monkey: seed $seed, $seconds s (replay with BITPAINT_MONKEY_SEED=$seed)"
RANDOM=$seed

# A window that takes longer than this to write a screenshot has stopped
# answering; generous, for a loaded machine and a sanitizer build.
answer_limit=20
screenshot_every=4

start_xvfb
make_work_folder "$RUN_DIR" work
events="$TMP_ROOT/events.log"
: >"$events"

report() {  # what happened before a failure, for the failure message
  echo "--- seed $seed; the last events (of $(wc -l <"$events")):" >&2
  tail -n 40 "$events" >&2
  echo "--- the program's standard error:" >&2
  tail -n 60 stderr.txt >&2 2>/dev/null || true
}
die() {
  report
  fail "$* (seed $seed; replay with BITPAINT_MONKEY_SEED=$seed)"
}

sanitizer_pattern='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer|SUMMARY: .*Sanitizer'
check_stderr() {
  if grep -Eq "$sanitizer_pattern" stderr.txt 2>/dev/null; then
    die "a sanitizer report in the program's standard error"
  fi
}

# Sets PICKED to one of the arguments. Not in a subshell: the stream of
# RANDOM must go on in this shell for a seed to replay it.
PICKED=""
pick() {
  local n=$#
  shift $((RANDOM % n))
  PICKED=$1
}

# The program's own keys, keys typed into dialogs and the players' keys, and
# some others it has no use for.
program_keys=(alt+f alt+b alt+c alt+a alt+m alt+x Left Right Up Down Return Escape space Tab
  Prior Next ctrl+r ctrl+z ctrl+y ctrl+shift+z plus minus x X y Y
  alt+y alt+n alt+o alt+s alt+e alt+l f F o O F1)
other_keys=(F2 F3 F4 F6 F7 F8 F9 F10 F11 F12 Home End Insert Delete BackSpace
  shift+Tab ctrl+a ctrl+c ctrl+v ctrl+s alt+Return comma period slash asterisk
  KP_Add KP_Subtract KP_Enter shift+Left shift+Up ctrl+Left ctrl+Right alt+F4)
typed_chars=(0 1 2 3 4 5 6 7 8 9 a b c d e f g h i j k l m n o p q r s t u v w x y z)

run=0
sigterms=0          # SIGTERMs sent to the running program since it last answered
window=""
shot_count=0        # screenshots on disk when the last one was asked for
shot_asked=0        # SECONDS when it was asked for; 0 when none is waiting
next_shot=0

start() {
  run=$((run + 1))
  echo "run $run: start" >>"$events"
  # The watchdog ends a program that outlives the whole test by far.
  start_program $((seconds + 600)) "$BITPAINT"
  window=$(wait_for_window) || die "the window did not appear after start $run"
  timeout 10 xdotool windowfocus "$window" 2>/dev/null || true
  sigterms=0
  shot_asked=0
  next_shot=$((SECONDS + 1))
}

# The program has ended (exit-code written): judge how, then start it again.
ended() {
  local code
  code=$(cat exit-code)
  echo "run $run: exit $code" >>"$events"
  check_stderr
  if [ "$code" -gt 128 ]; then
    die "the program died by signal $((code - 128)) (exit status $code; $sigterms SIGTERM sent since it last answered)"
  fi
  [ "$code" -eq 0 ] || die "the program ended with exit code $code"
  wait_for_no_window
  mv stderr.txt "stderr-$run.txt"
}

shots_on_disk() {
  local pictures
  pictures=(bitpaint-*.png)
  [ -e "${pictures[0]}" ] || { echo 0; return 0; }
  echo "${#pictures[@]}"
}

# Ask for a screenshot every few seconds; one not written within the limit
# means the window has stopped answering.
watch_screenshots() {
  local now
  now=$(shots_on_disk)
  if [ "$shot_asked" -ne 0 ]; then
    if [ "$now" -gt "$shot_count" ]; then
      shot_asked=0
      sigterms=0
      next_shot=$((SECONDS + screenshot_every))
    elif [ $((SECONDS - shot_asked)) -gt "$answer_limit" ]; then
      die "the window wrote no screenshot within $answer_limit s of Ctrl+F5"
    fi
  elif [ "$SECONDS" -ge "$next_shot" ]; then
    shot_count=$now
    shot_asked=$SECONDS
    echo "key ctrl+F5 (screenshot)" >>"$events"
    timeout 10 xdotool key --window "$window" ctrl+F5 2>/dev/null || true
  fi
}

one_event() {
  local w h x y x2 y2 key n i
  read -r w h < <(window_size "$window" 2>/dev/null) || return 0
  [ -n "$w" ] && [ "$w" -gt 0 ] && [ "$h" -gt 0 ] || return 0
  x=$((RANDOM % w)) y=$((RANDOM % h)) x2=$((RANDOM % w)) y2=$((RANDOM % h))
  local roll=$((RANDOM % 1000))
  if [ "$roll" -lt 250 ]; then
    pick "${program_keys[@]}"
    key=$PICKED
    echo "key $key" >>"$events"
    timeout 10 xdotool key "$key" 2>/dev/null || true
  elif [ "$roll" -lt 330 ]; then
    pick "${other_keys[@]}"
    key=$PICKED
    echo "key $key" >>"$events"
    timeout 10 xdotool key "$key" 2>/dev/null || true
  elif [ "$roll" -lt 430 ]; then
    n=$((1 + RANDOM % 8))
    key=""
    for ((i = 0; i < n; i++)); do
      pick "${typed_chars[@]}"
      key+=" $PICKED"
    done
    echo "type$key Return" >>"$events"
    # shellcheck disable=SC2086 # one word per key
    timeout 10 xdotool key $key Return 2>/dev/null || true
  elif [ "$roll" -lt 530 ]; then
    echo "move $x $y" >>"$events"
    timeout 10 xdotool mousemove --window "$window" "$x" "$y" 2>/dev/null || true
  elif [ "$roll" -lt 730 ]; then
    local button held
    pick 1 1 1 3
    button=$PICKED
    # Now and then with Shift (a line in the pixel editor) or Ctrl (a fill).
    pick none none none none shift ctrl
    held=$PICKED
    if [ "$held" = none ]; then
      echo "click $button at $x $y" >>"$events"
      timeout 10 xdotool mousemove --window "$window" "$x" "$y" click "$button" 2>/dev/null || true
    else
      echo "$held+click $button at $x $y" >>"$events"
      timeout 10 xdotool mousemove --window "$window" "$x" "$y" keydown "$held" click "$button" keyup "$held" \
        2>/dev/null || true
      timeout 10 xdotool keyup "$held" 2>/dev/null || true
    fi
  elif [ "$roll" -lt 880 ]; then
    local button
    pick 1 1 3
    button=$PICKED
    echo "drag $button from $x $y to $x2 $y2" >>"$events"
    timeout 10 xdotool mousemove --window "$window" "$x" "$y" mousedown "$button" \
      mousemove --window "$window" $(((x + x2) / 2)) $(((y + y2) / 2)) \
      mousemove --window "$window" "$x2" "$y2" mouseup "$button" 2>/dev/null || true
  elif [ "$roll" -lt 920 ]; then
    # Both buttons at once, released in either order.
    pick 1 3
    echo "press 1 and 3 at $x $y, release $PICKED first at $x2 $y2" >>"$events"
    timeout 10 xdotool mousemove --window "$window" "$x" "$y" mousedown 1 mousedown 3 \
      mousemove --window "$window" "$x2" "$y2" mouseup "$PICKED" 2>/dev/null || true
    timeout 10 xdotool mouseup 1 mouseup 3 2>/dev/null || true
  elif [ "$roll" -lt 988 ]; then
    # A menu opened and walked: reaches the dialogs behind the items.
    pick alt+f alt+b alt+c alt+a alt+m
    key=$PICKED
    n=$((RANDOM % 6))
    for ((i = 0; i < n; i++)); do
      pick Down Down Down Up Left Right
      key+=" $PICKED"
    done
    key+=" Return"
    echo "menu $key" >>"$events"
    # shellcheck disable=SC2086 # one word per key
    timeout 10 xdotool key $key 2>/dev/null || true
  elif [ "$roll" -lt 994 ]; then
    echo "close request" >>"$events"
    close_window "$window" 2>/dev/null || true
  else
    # Further signals while the last is not yet taken would end the program
    # the default way: send one only after the program has answered since.
    if [ "$sigterms" -eq 0 ]; then
      echo "SIGTERM" >>"$events"
      sigterms=1
      kill -TERM "$(program_pid)" 2>/dev/null || true
    fi
  fi
}

end_at=$((SECONDS + seconds))
start
while [ "$SECONDS" -lt "$end_at" ]; do
  if [ -s exit-code ]; then
    ended
    start
    continue
  fi
  check_stderr
  watch_screenshots
  one_event
  # A short pause now and then, so that held keys and animations run out.
  [ $((RANDOM % 8)) -eq 0 ] && sleep 0.$((RANDOM % 5))
done

echo "monkey: $(wc -l <"$events") events, $run starts, $(shots_on_disk) screenshots; leading the program to its exit"
if [ ! -s exit-code ]; then
  # The last screenshot asked for must still come.
  while [ "$shot_asked" -ne 0 ] && [ ! -s exit-code ]; do
    watch_screenshots
    sleep 0.2
  done
  if [ ! -s exit-code ]; then
    code=$(drive_to_exit "$window") || die "the program did not end by its own exit path"
  fi
fi
ended
echo "monkey: passed (seed $seed)"
