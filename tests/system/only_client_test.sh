#!/usr/bin/env bash
# The program as the only client of a fresh X server that resets when its
# last client leaves (Xvfb without -noreset, as on bare X servers and CI
# runners), started again and again while the machine is busy: it opens its
# window every time, and the server never goes without a client from the
# program's first connection on (a reset then makes the window's own
# connection fail, depending on timing). Nothing else connects while the
# program starts; the server's log of clients tells their order.
# Usage: only_client_test.sh BITPAINT RUN_DIR [STARTS]
# shellcheck source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
BITPAINT=$(realpath "$1")
RUN_DIR=$(realpath "$2")
STARTS=${3:-8}

start_xvfb_resetting
make_work_folder "$RUN_DIR" only-client

# The machine busy: one spinning process per two cores, at the lowest
# priority, for as long as the test runs.
for ((i = 0; i < $(($(nproc) / 2)); i++)); do
  nice -n 19 bash -c 'while :; do :; done' &
  end_on_exit $!
done

# Whether the server's clients, counted from line $1 of its log on, fell to
# none after the first one came.
clients_fell_to_none() {
  tail -n +"$1" "$TMP_ROOT/xvfb.log" | awk '
    / client [0-9]+ connected/ { n++; seen = 1 }
    / client [0-9]+ disconnected/ { n--; if (seen && n == 0) fell = 1 }
    END { exit fell ? 0 : 1 }'
}

for ((start = 1; start <= STARTS; start++)); do
  echo "== start $start of $STARTS ($SECONDS s)"
  from=$(($(wc -l <"$TMP_ROOT/xvfb.log") + 1))
  start_program 60 "$BITPAINT"
  # The start-up animations begin once the window is made: by then the
  # program either holds its connection or has ended with its refusal.
  for ((i = 0; i < 50; i++)); do
    [ -s exit-code ] && break
    sleep 0.1
  done
  if [ -s exit-code ]; then
    fail "start $start: the program ended ($(cat exit-code)) as the server's only client: $(cat stderr.txt)"
  fi
  if clients_fell_to_none "$from"; then
    fail "start $start: the server lost its only client while the program started, and reset: $(tail -n +"$from" "$TMP_ROOT/xvfb.log")"
  fi
  wait_for_window >/dev/null
  kill -TERM "$(program_pid)"
  code=$(wait_for_exit 20) || fail "start $start: SIGTERM during the start-up did not end the program"
  [ "$code" = 0 ] || fail "start $start: exit code $code: $(cat stderr.txt)"
  wait_for_no_window
  # Then no client is left, and the server resets before the next start.
  sleep 0.5
done
echo "PASS: $STARTS starts as the only client of a server that resets"
