#!/usr/bin/env bash
# A map from the simulated service under the real program: online with the
# demo settings, the raster satellite picture, S at its end-of-map prompt,
# the name asked for in the terminal, then the stored map in choice 3.
# Usage: online_map.sh <build dir>
set -u

BUILD=$(cd "${1:?build directory}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
VELTRAN="$BUILD/startup/veltran"
for f in "$VELTRAN" "$BUILD/sim/veltran-sim" "$BUILD/data/demo_settings"; do
  [[ -x $f ]] || { echo "no program at $f"; exit 1; }
done
. "$HERE/lib.sh"

WORK="$E2E_DIR/work"
mkdir -p "$WORK"
"$BUILD/data/demo_settings" "$WORK/VELTRANO.DEF" DEMO1991 WEATHER N12345 || exit 1
printf 'VLT04711\r\n' >"$WORK/VELTRANO.ID"

E2E_CWD=$WORK e2e_start env HOME="$WORK" VELTRAN_COM1=sim VELTRAN_SIM=--fast \
  VELTRAN_ADAPTER=vga "$VELTRAN" || e2e_fail "could not start"
key() {
  sleep 0.3
  if [[ $1 == Enter || $1 == Escape ]]; then e2e_keys "$1"; else e2e_type "$1"; fi
}
wait_long() { e2e_wait_for "$1" "${2:-40}" || e2e_fail "\"$1\" never showed"; }

wait_long "Main Menu"
e2e_type "1"
wait_long "D  Decoded Weather for N12345" 60
key 3
key Enter
wait_long "GRAPHIC WEATHER MAPS"
key 1
key Enter
# The picture comes and its prompt blinks on the graphics screen.
wait_gone "GRAPHIC WEATHER MAPS"
sleep 3
key s
wait_long "Please name the Graphic Image"
e2e_type "SATTEST"
key Enter
wait_long "File Saved as SATTEST.PIC"
[[ -s $WORK/SATTEST.PIC ]] || e2e_fail "no SATTEST.PIC"
[[ -e $WORK/NEWFILE.FIL ]] && e2e_fail "NEWFILE.FIL left behind"
sleep 2
key Enter
key Escape
wait_long "7. Help on Using Veltrano"
e2e_type "3"
wait_long "SATTEST"
key Escape
wait_long "7. Help on Using Veltrano"
e2e_keys Escape
code=$(e2e_wait_exit 10) || e2e_fail "did not leave"
[[ $code == 0 ]] || e2e_fail "exit code $code"
echo "online_map: ok"
