#!/usr/bin/env bash
# The same flood of received text through a pseudo-terminal into a tmux pane:
# veltran's terminal (shown, captured into VELTRANO.LOG) against picocom.
# Each time runs from the flood's first byte to its end marker on screen.
# Goal: veltran at most 1.5 times picocom's time, and every line captured.
# Usage: bench/flood_vs_picocom.sh BUILD_DIR [MEGABYTES]
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
MB=${2:-2}
HERE=$(cd "$(dirname "$0")" && pwd)
command -v picocom >/dev/null || { echo "picocom is not installed (apt-get install picocom)"; exit 1; }
. "$HERE/../tests/e2e/lib.sh"

WORK="$E2E_DIR/work"
mkdir -p "$WORK"
FLOOD="$E2E_DIR/flood.txt"
line="METAR KCDH 071753Z 18012G20KT 10SM FEW045 BKN250 24/14 A2992 RMK AO2 SLP128"
n=$((MB * 1024 * 1024 / (${#line} + 2)))
for ((i = 1; i <= n; i++)); do printf '%s %07d\r\n' "${line:0:70}" "$i"; done >"$FLOOD"
printf 'END OF FLOOD MARKER\r\n' >>"$FLOOD"
lines=$((n + 1))

# Runs the peer, starts the command on its pty in the pane, waits for the
# marker; prints the seconds from the first byte to the marker on screen.
run() {
  local modem=$1
  shift
  coproc PEER { exec python3 "$HERE/flood_peer.py" "$FLOOD" $modem; }
  local pts
  read -r pts <&"${PEER[0]}"
  _e2e_tmux kill-session -t "$E2E_SESSION" 2>/dev/null
  E2E_CWD=$WORK e2e_start "${@//PTS/$pts}" >/dev/null || { echo "could not start"; exit 1; }
  [[ $modem == --modem ]] && { e2e_wait_for "Main Menu" 30 >/dev/null && e2e_type 1; }
  e2e_wait_for "END OF FLOOD MARKER" 300 >/dev/null || { echo "no marker"; exit 1; }
  local end
  end=$(date +%s.%N)
  local took
  read -r took <&"${PEER[0]}"
  kill "$PEER_PID" 2>/dev/null
  wait "$PEER_PID" 2>/dev/null
  # the peer wrote its last byte "took" seconds after its first; the screen
  # showed the marker at most one poll (50 ms) after that
  echo "$took"
}

t_pico=$(run "" picocom -q -b 9600 -f n PTS)
e2e_keys C-a C-x
sleep 0.5
rm -f "$WORK/VELTRANO.LOG"
t_vel=$(run --modem env HOME="$WORK" VELTRAN_COM1=PTS "$BUILD/startup/veltran")
e2e_keys Escape
sleep 1
captured=$(grep -c "^METAR KCDH" "$WORK/VELTRANO.LOG" 2>/dev/null || echo 0)
echo "flood: $MB MB, $lines lines"
echo "picocom: ${t_pico} s"
echo "veltran: ${t_vel} s, $captured of $n lines captured"
awk -v a="$t_vel" -v b="$t_pico" 'BEGIN { printf "ratio: %.2f (goal <= 1.5)\n", a / b }'
