#!/usr/bin/env bash
# CPU used by a program that sits waiting for a key, and how often it wakes.
#
# Usage: bench/idle_cpu.sh [-s SECONDS] [-w TEXT] [-k KEYS] COMMAND [ARGS...]
#   -s SECONDS  how long to measure (default 10)
#   -w TEXT     wait until TEXT is on the screen before measuring (default:
#               one second after the start)
#   -k KEYS     tmux keys sent when done (default Escape)
# Runs COMMAND in an 80x25 tmux terminal, reads its CPU time (user + system,
# /proc/<pid>/stat) and its context switches (every thread's
# /proc/<pid>/task/*/status: each sleep that ends is one) before and after,
# and prints the share of one core and the wake-ups per second:
#   idle CPU: 0.4% of one core over 10 s
#   wake-ups: 2.0 per second
# Example: bench/idle_cpu.sh -w "Main Menu" build/startup/veltran
set -u
secs=10
wait_text=
quit_keys=Escape
while getopts "s:w:k:" opt; do
  case $opt in
  s) secs=$OPTARG ;;
  w) wait_text=$OPTARG ;;
  k) quit_keys=$OPTARG ;;
  *) sed -n '2,16p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [[ $# -eq 0 ]]; then
  sed -n '2,16p' "$0" >&2
  exit 2
fi

. "$(dirname "$0")/../tests/e2e/lib.sh"

# utime + stime in clock ticks; the name field may hold blanks, so count
# fields after its closing parenthesis.
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))
}

# Voluntary and involuntary context switches of every thread.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/ctxt_switches/ { n += $2 } END { if (NR == 0) exit 1; print n }'
}

e2e_start "$@" || exit 1
if [[ -n $wait_text ]]; then
  e2e_wait_for "$wait_text" 20 || exit 1
else
  sleep 1
fi
pid=$(e2e_pid)
before=$(cpu_ticks "$pid") || { echo "process $pid is gone" >&2; exit 1; }
woke_before=$(switches "$pid")
t0=$(date +%s.%N)
sleep "$secs"
after=$(cpu_ticks "$pid") || { echo "process $pid ended while measured" >&2; exit 1; }
woke_after=$(switches "$pid")
t1=$(date +%s.%N)
hz=$(getconf CLK_TCK)
awk -v a="$after" -v b="$before" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
  -v wa="$woke_after" -v wb="$woke_before" 'BEGIN {
  printf "idle CPU: %.1f%% of one core over %.0f s\n", 100 * (a - b) / hz / (t1 - t0), t1 - t0
  printf "wake-ups: %.1f per second\n", (wa - wb) / (t1 - t0)
}'
e2e_keys $quit_keys
e2e_wait_exit 5 >/dev/null || true
