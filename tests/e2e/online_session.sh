#!/usr/bin/env bash
# The README's first run: the demo settings (auto-logon on), COM1 on the
# simulated modem and service. "1. Go OnLine" dials, connects, logs on by
# itself and shows the service's menu; a briefing page comes; Esc hangs up.
# Then the capture log and the history file on disk.
# Usage: online_session.sh <build dir>
set -u

BUILD=$(cd "${1:?build directory}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
VELTRAN="$BUILD/startup/veltran"
for f in "$VELTRAN" "$BUILD/sim/veltran-sim" "$BUILD/data/demo_settings" "$BUILD/wxdecode/wxdecode"; do
  [[ -x $f ]] || { echo "no program at $f"; exit 1; }
done
. "$HERE/lib.sh"

WORK="$E2E_DIR/work"
mkdir -p "$WORK"
"$BUILD/data/demo_settings" "$WORK/VELTRANO.DEF" DEMO1991 WEATHER N12345 || exit 1
printf 'VLT04711\r\n' >"$WORK/VELTRANO.ID"
cp "$BUILD/wxdecode/wxdecode" "$WORK/WXDECODE"

# As fast as the line takes, so the briefing does not keep the test waiting.
E2E_CWD=$WORK e2e_start env HOME="$WORK" VELTRAN_COM1=sim VELTRAN_SIM=--fast "$VELTRAN" ||
  e2e_fail "could not start"
# A key typed while the terminal sends the one before is read by that
# character's pause: type at a person's pace.
key() {
  sleep 0.3
  if [[ $1 == Enter || $1 == Escape ]]; then e2e_keys "$1"; else e2e_type "$1"; fi
}
wait_long() { e2e_wait_for "$1" "${2:-40}" || e2e_fail "\"$1\" never showed"; }

wait_long "Main Menu"
e2e_type "1"
wait_long "Attempting to Connect with DTC Duat"
# Logged on by itself, decoded weather asked for once, the menu shown again.
wait_long "D  Decoded Weather for N12345" 60
e2e_screen | grep -qF "F1 - Help" || e2e_fail "no key hints on the status line"
e2e_screen | grep -qF "Online" || e2e_fail "the status line does not say Online"
e2e_screen | grep -qF "DEMO1991" && e2e_fail "the access code shows"
key 2
key Enter
wait_long "WEATHER BRIEFING MENU"
key 1
key Enter
wait_long "Press RETURN to continue"
e2e_screen | grep -qF "METAR K" || e2e_fail "no observations on the page"
key Escape
wait_long "7. Help on Using Veltrano"

log=$(cat "$WORK/VELTRANO.LOG")
[[ $log == "--------------------- Access on: "* ]] || e2e_fail "log without its header"
grep -qF "METAR K" "$WORK/VELTRANO.LOG" || e2e_fail "log without the briefing"
tail -c 80 "$WORK/VELTRANO.LOG" | grep -qF " End of DUAT Session. " || e2e_fail "log without its footer"
[[ $(tail -c 1 "$WORK/VELTRANO.LOG" | od -An -tx1 | tr -d ' ') == 1a ]] || e2e_fail "log does not end with Ctrl-Z"
grep -qE '^04711 [0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}'$'\r''$' "$WORK/DUATREC.HIS" ||
  e2e_fail "no history line: $(cat "$WORK/DUATREC.HIS" 2>&1)"

# The review of that session: decoded first, F5 to the coded text, F3
# past the session's header, Esc back to the menu.
sleep 1.1
e2e_type "2"
wait_long "DECODED WEATHER FILE"
grep -qF "Wind from" "$WORK/VELTRANO.DEC" || e2e_fail "the briefing was not decoded"
e2e_keys F5
wait_long "ENCODED WEATHER FILE"
e2e_keys F3
sleep 0.5
e2e_keys Escape
e2e_wait_gone "Review DUAT Information" || e2e_fail "the review did not end"
wait_long "7. Help on Using Veltrano"

e2e_keys Escape
code=$(e2e_wait_exit 10) || e2e_fail "did not leave"
[[ $code == 0 ]] || e2e_fail "exit code $code"
echo "online_session: ok"
