# shellcheck shell=bash
# What a process costs over a stretch, for the window benchmarks: source it.
# The processor time is the scheduler's own count in nanoseconds (clock ticks
# of 10 ms would leave a handful a stretch for a program that uses 1% of a
# core); the wakeups are voluntary context switches. Both are summed over
# every thread of the process.

# Nanoseconds on a processor of every thread of process $1.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d\n", n }'
}

wakeups() {  # voluntary context switches of every thread of process $1
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

# Prints "SHARE WAKEUPS" for process $1 over $SPAN seconds: the share of one
# core in per cent and the wakeups a second.
stretch() {
  local pid=$1 t0 t1 c0 c1 v0 v1
  c0=$(cpu_ns "$pid")
  v0=$(wakeups "$pid")
  t0=$(date +%s%N)
  sleep "$SPAN"
  c1=$(cpu_ns "$pid")
  v1=$(wakeups "$pid")
  t1=$(date +%s%N)
  awk -v c=$((c1 - c0)) -v v=$((v1 - v0)) -v ns=$((t1 - t0)) \
    'BEGIN { s = ns / 1e9; printf "%.4f %.2f\n", 100 * c / ns, v / s }'
}
