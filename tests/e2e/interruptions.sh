#!/usr/bin/env bash
# What a new user trips on, tried on the real program: Ctrl-C inside a
# message box and at the main menu, Esc then a letter at typing speed, keys
# while the terminal is too small, a terminal without cursor addressing, a
# host configuration file that is a pipe, and a printer that stops taking
# data.
# Usage: interruptions.sh <build dir>
set -u

BUILD=$(cd "${1:?build directory}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
VELTRAN="$BUILD/startup/veltran"
[[ -x $VELTRAN ]] || { echo "no program at $VELTRAN"; exit 1; }
. "$HERE/lib.sh"

WORK="$E2E_DIR/work"
mkdir -p "$WORK"
restart() {
  _e2e_tmux kill-session -t "$E2E_SESSION" 2>/dev/null
  E2E_CWD=$WORK e2e_start env HOME="$WORK" "$@" || e2e_fail "could not start"
}
still_running() {
  sleep 0.5
  [[ ! -s $E2E_DIR/exit ]] || e2e_fail "$1: the program ended ($(cat "$E2E_DIR/exit"))"
}

# Ctrl-C is ignored inside a message box, and ends the program at the menu
# with the documented code.
restart env VELTRAN_LPT1=file:/no/such/folder/lpt1.prn "$VELTRAN"
wait_for "Selected Printer Not Available"
e2e_keys C-c
still_running "Ctrl-C in the message box"
e2e_screen | grep -qF "Selected Printer Not Available" || e2e_fail "Ctrl-C closed the box"
e2e_keys Space
wait_gone "Selected Printer Not Available"
wait_for "Main Menu"
e2e_keys C-c
code=$(e2e_wait_exit 10) || e2e_fail "Ctrl-C at the menu: the program did not end"
[[ $code == 130 ]] || e2e_fail "Ctrl-C at the menu: exit code $code, expected 130"

# Esc, then I a moment later, is Alt-I (the about box), not Esc.
restart "$VELTRAN"
wait_for "Main Menu"
e2e_keys Escape
sleep 0.12
e2e_type i
wait_for "Press any Key to Continue"
still_running "Esc then I"
e2e_keys Space
wait_gone "Press any Key to Continue"
# Esc alone still leaves promptly.
e2e_keys Escape
code=$(e2e_wait_exit 3) || e2e_fail "Esc alone did not end the program"
[[ $code == 0 ]] || e2e_fail "Esc: exit code $code"

# Keys typed while the terminal is too small do nothing.
_e2e_tmux kill-session -t "$E2E_SESSION" 2>/dev/null
E2E_COLS=60 E2E_ROWS=20 E2E_CWD=$WORK e2e_start env HOME="$WORK" "$VELTRAN" ||
  e2e_fail "could not start small"
wait_for "too small"
e2e_keys Escape Escape Enter
sleep 0.6
still_running "Esc Esc while too small"
e2e_resize 80 25
wait_for "Main Menu"
e2e_keys Escape
code=$(e2e_wait_exit 5) || e2e_fail "small: the program did not end"
[[ $code == 0 ]] || e2e_fail "small: exit code $code"

# A terminal that cannot address the cursor is refused with a message.
restart bash -c "TERM=dumb '$VELTRAN' 2>'$WORK/stderr'"
code=$(e2e_wait_exit 5) || e2e_fail "TERM=dumb: the program did not end"
[[ $code == 1 ]] || e2e_fail "TERM=dumb: exit code $code, expected 1"
grep -qF 'terminal type "dumb" cannot move the cursor' "$WORK/stderr" ||
  e2e_fail "TERM=dumb: message was: $(cat "$WORK/stderr")"

# A host configuration file that is a pipe does not hold the start.
mkfifo "$WORK/host.fifo"
restart bash -c "VELTRAN_HOSTCONF='$WORK/host.fifo' '$VELTRAN' 2>'$WORK/stderr'"
code=$(e2e_wait_exit 5) || e2e_fail "pipe as host.conf: the program did not end"
[[ $code == 1 ]] || e2e_fail "pipe as host.conf: exit code $code, expected 1"
grep -qF "not a regular file" "$WORK/stderr" ||
  e2e_fail "pipe as host.conf: message was: $(cat "$WORK/stderr")"

# A printer that stops taking data does not hold the program: Esc ends the
# printout at once, and without Esc the printout stops by itself.
cp "$HERE"/../../data/VELTRANO.HP[1-5] "$WORK"/
mkfifo "$WORK/printer"
# Holds the pipe open with a one-page buffer and never reads it.
python3 -c 'import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
fcntl.fcntl(fd, 1031, 4096)
open(sys.argv[2], "w").close()
time.sleep(120)' "$WORK/printer" "$WORK/printer.ready" &
holder=$!
trap 'kill $holder 2>/dev/null; e2e_cleanup' EXIT
for ((i = 0; i < 100; i++)); do
  [[ -e $WORK/printer.ready ]] && break
  sleep 0.05
done
restart env VELTRAN_LPT1="device:$WORK/printer" "$VELTRAN"
wait_for "Main Menu"
e2e_screen | grep -qF "Selected Printer Not Available" && e2e_fail "printer pipe refused"
e2e_keys End
wait_for "7. HELP ON USING VELTRANO"
e2e_keys Enter
wait_for "5. Troubleshooting Guide"
e2e_keys 1
wait_for "Press {Esc} Key to Exit"
e2e_keys F7
sleep 1
e2e_keys Escape
sleep 0.5
still_running "Esc while the printer stalls"
e2e_screen | grep -qF "Press {Esc} Key to Exit" || e2e_fail "Esc for the printer also left the viewer"
e2e_keys F7
sleep 11
e2e_keys Escape
wait_gone "Press {Esc} Key to Exit"
e2e_keys Escape
wait_for "Main Menu"
e2e_keys Escape
code=$(e2e_wait_exit 5) || e2e_fail "after the stalled printer: the program did not end"
[[ $code == 0 ]] || e2e_fail "after the stalled printer: exit code $code"
kill $holder 2>/dev/null
echo "interruptions: ok"
