#!/usr/bin/env bash
# CPU used by a program that sits waiting for a key.
#
# Usage: bench/idle_cpu.sh [-s SECONDS] [-w TEXT] [-k KEYS] COMMAND [ARGS...]
#   -s SECONDS  how long to measure (default 10)
#   -w TEXT     wait until TEXT is on the screen before measuring (default:
#               one second after the start)
#   -k KEYS     tmux keys sent when done (default Escape)
# Runs COMMAND in an 80x25 tmux terminal, reads its CPU time (user + system,
# /proc/<pid>/stat) before and after, and prints the share of one core:
#   idle CPU: 0.4% of one core over 10 s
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
  *) sed -n '2,13p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [[ $# -eq 0 ]]; then
  sed -n '2,13p' "$0" >&2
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

e2e_start "$@" || exit 1
if [[ -n $wait_text ]]; then
  e2e_wait_for "$wait_text" 20 || exit 1
else
  sleep 1
fi
pid=$(e2e_pid)
before=$(cpu_ticks "$pid") || { echo "process $pid is gone" >&2; exit 1; }
t0=$(date +%s.%N)
sleep "$secs"
after=$(cpu_ticks "$pid") || { echo "process $pid ended while measured" >&2; exit 1; }
t1=$(date +%s.%N)
hz=$(getconf CLK_TCK)
awk -v a="$after" -v b="$before" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
  printf "idle CPU: %.1f%% of one core over %.0f s\n", 100 * (a - b) / hz / (t1 - t0), t1 - t0
}'
e2e_keys $quit_keys
e2e_wait_exit 5 >/dev/null || true
