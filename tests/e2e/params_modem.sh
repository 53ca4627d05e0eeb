#!/usr/bin/env bash
# The real program with the simulated modem on COM1: a start with a settings
# file initialises the modem; a new initialisation string saved in the
# parameters form initialises it again and reaches VELTRANO.DEF.
# Usage: params_modem.sh <build dir>
set -u

BUILD=$(cd "${1:?build directory}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
VELTRAN="$BUILD/startup/veltran"
[[ -x $VELTRAN ]] || { echo "no program at $VELTRAN"; exit 1; }
[[ -x $BUILD/sim/veltran-sim ]] || { echo "no simulator in $BUILD/sim"; exit 1; }
. "$HERE/lib.sh"

WORK="$E2E_DIR/work"
mkdir -p "$WORK"
run() { E2E_CWD=$WORK e2e_start env HOME="$WORK" VELTRAN_COM1=sim "$VELTRAN" ||
  e2e_fail "could not start"; }
# The counted string at an offset of the settings record.
stored() {
  local len
  len=$(od -An -tu1 -j "$1" -N1 "$WORK/VELTRANO.DEF" | tr -d ' ')
  dd if="$WORK/VELTRANO.DEF" bs=1 skip=$(($1 + 1)) count="$len" status=none
}

# A first start writes the settings file; without one the modem is left alone.
run
wait_for "Main Menu"
e2e_screen | grep -qF "Initializing Modem" && e2e_fail "modem initialised without a settings file"
e2e_keys Escape
code=$(e2e_wait_exit 15) || e2e_fail "the program did not end"
[[ -f $WORK/VELTRANO.DEF ]] || e2e_fail "no VELTRANO.DEF"
_e2e_tmux kill-session -t "$E2E_SESSION"

# With the settings file: the modem is initialised at start, and answers.
run
wait_for "Initializing Modem"
wait_for "OK"
wait_gone "Initializing Modem"
wait_for "Main Menu"
e2e_screen | grep -qF "Unable" && e2e_fail "an error at start"

# Choice 5, a new initialisation string, F10.
new='~+++~~~ATE1 S7=45 V1 X4 S0=0!~'
e2e_keys 5
wait_for "Communication Parameters/Setup Information"
for ((i = 1; i < 28; i++)); do e2e_keys Down; done
wait_for "Enter the Initialization String for your Modem."
e2e_keys C-End
e2e_type "$new"
e2e_keys F10
wait_for "Initializing Modem"
wait_for "S7=45"
wait_gone "Initializing Modem" 20
wait_for "Main Menu"
e2e_screen | grep -qF "Unable" && e2e_fail "the modem did not answer the new string"
[[ $(stored 8) == "$new" ]] || e2e_fail "VELTRANO.DEF holds \"$(stored 8)\""

e2e_keys Escape
code=$(e2e_wait_exit 15) || e2e_fail "the program did not end"
[[ $code == 0 ]] || e2e_fail "exit code $code"
pgrep -f "$BUILD/sim/veltran-sim" >/dev/null && e2e_fail "the simulator outlived the program"
echo "params_modem.sh: ok"
