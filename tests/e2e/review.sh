#!/usr/bin/env bash
# The session review in the real program under tmux, with our decoder: a log
# of two sessions, main menu choice 2, the decoded view, F5 to the coded
# one, F3 to the next session, Esc back to the menu; a second review shows
# the decoded file without running the decoder again.
# Usage: review.sh <build dir>
set -u

BUILD=$(cd "${1:?build directory}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
VELTRAN="$BUILD/startup/veltran"
for f in "$VELTRAN" "$BUILD/wxdecode/wxdecode" "$BUILD/data/demo_settings"; do
  [[ -x $f ]] || { echo "no program at $f"; exit 1; }
done
. "$HERE/lib.sh"

WORK="$E2E_DIR/work"
mkdir -p "$WORK"
"$BUILD/data/demo_settings" "$WORK/VELTRANO.DEF" || e2e_fail "no demo settings"
cp "$BUILD/wxdecode/wxdecode" "$WORK/WXDECODE"

header() { printf -- '--------------------- Access on: %s @ %s ---------------------\r\n' "$1" "$2"; }
footer() { printf -- '--------------------------- End of DUAT Session. ---------------------------\r\n'; }
{
  header 01/05/1991 11:58:02
  printf 'DUAT MAIN MENU\r\n\r\n'
  printf 'METAR KJFK 051151Z 18015G25KT 1 1/2SM +TSRA OVC003 M05/M08 A2992=\r\n'
  printf 'TAF KJFK 051130Z 0512/0618 20010KT P6SM SCT040\r\n'
  printf '     FM051800 22015G25KT 5SM -SHRA BKN025=\r\n'
  # Sessions longer than a page, so that F3 has somewhere to go.
  for i in $(seq 1 20); do printf 'AREA FORECAST LINE %d\r\n' "$i"; done
  footer
  header 01/06/1991 08:10:44
  printf 'METAR KBOS 060754Z 27010KT 10SM FEW250 12/02 A3012=\r\n'
  for i in $(seq 1 20); do printf 'NOTAM LINE %d\r\n' "$i"; done
  footer
  printf '\032'
} >"$WORK/VELTRANO.LOG"
touch -d '1991-01-06 08:20' "$WORK/VELTRANO.LOG"

# Waits until the text is on the first row of the page.
top_row() { e2e_wait_row 3 "$1" || e2e_fail "$2"; }

E2E_CWD=$WORK e2e_start env HOME="$WORK" "$VELTRAN" || e2e_fail "could not start $VELTRAN"
wait_for "Main Menu"
e2e_keys 2
wait_for "DECODED WEATHER FILE"
wait_for "Review DUAT Information"
wait_for "Press F5 to Toggle ENCODED/DECODED Weather"
wait_for "Wind from 180° at 15 knots gusting to 25 knots"
wait_for "Sky: overcast at 300 feet; ceiling 300 feet"
[[ -f $WORK/VELTRANO.DEC ]] || e2e_fail "no VELTRANO.DEC"
stamp=$(stat -c %Y "$WORK/VELTRANO.DEC")

e2e_keys F5
wait_for "ENCODED WEATHER FILE"
wait_gone "Wind from 180°"
wait_for "METAR KJFK 051151Z 18015G25KT"

e2e_keys F3
top_row "Access on: 01/06/1991" "F3 did not bring the next session to the top"

e2e_keys Escape
wait_gone "Review DUAT Information"
wait_for "Main Menu"

# Nothing new in the log: the decoded file is shown as it is.
sleep 1.1
e2e_keys 2
wait_for "DECODED WEATHER FILE"
[[ $(stat -c %Y "$WORK/VELTRANO.DEC") == "$stamp" ]] || e2e_fail "the decoder ran again"
e2e_keys Escape
wait_gone "Review DUAT Information"

e2e_keys Escape
code=$(e2e_wait_exit 15) || e2e_fail "the program did not end"
[[ $code == 0 ]] || e2e_fail "exit code $code"
echo "review: ok"
