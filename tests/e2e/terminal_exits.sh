#!/usr/bin/env bash
# Every way out of the real program hands the terminal back as it found it:
# Esc, Ctrl-C, SIGTERM, SIGHUP, a crash, and the fatal stop when the settings
# file can be neither opened nor created. Also --help, --version, the printer
# that cannot be opened, and a terminal smaller than 80x25.
# Usage: terminal_exits.sh <build dir>
set -u

BUILD=$(cd "${1:?build directory}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
VELTRAN="$BUILD/startup/veltran"
[[ -x $VELTRAN ]] || { echo "no program at $VELTRAN"; exit 1; }
. "$HERE/lib.sh"

WORK="$E2E_DIR/work"
mkdir -p "$WORK"

# Starts the program under a shell that notes the terminal modes before and
# after it, in the given folder, with extra environment settings.
start() {
  local dir=$1
  shift
  _e2e_tmux kill-session -t "$E2E_SESSION" 2>/dev/null
  rm -f "$dir/before" "$dir/after" "$dir/stderr"
  E2E_CWD=$dir e2e_start bash -c 'stty -g > before; env HOME="$PWD" "$@" 2>stderr; rc=$?;
    stty -g > after; sleep 1; exit $rc' veltran "$@" || e2e_fail "could not start"
}
program_pid() {
  local i p
  for ((i = 0; i < 100; i++)); do
    p=$(pgrep -P "$(e2e_pid)" -f "$VELTRAN" | head -1)
    [[ -n $p ]] && { echo "$p"; return 0; }
    sleep 0.05
  done
  return 1
}
expect_exit() {
  local want=$1 what=$2 dir=$3 code i
  # The shell lingers a second after the program, while the pane still
  # shows the terminal's state.
  for ((i = 0; i < 300; i++)); do
    [[ -s $dir/after ]] && break
    sleep 0.05
  done
  [[ $(_e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on}') == 0 ]] ||
    e2e_fail "$what: still on the alternate screen"
  [[ $(_e2e_tmux display -p -t "$E2E_SESSION" '#{cursor_flag}') == 1 ]] ||
    e2e_fail "$what: cursor left hidden"
  code=$(e2e_wait_exit 15) || e2e_fail "$what: the program did not end"
  [[ $code == "$want" ]] || e2e_fail "$what: exit code $code, expected $want"
  cmp -s "$dir/before" "$dir/after" || e2e_fail "$what: terminal modes not restored"
}

# --help and --version need no terminal.
"$VELTRAN" --help | grep -qF "/P=" || e2e_fail "--help lacks the switches"
"$VELTRAN" --help | grep -qF "VELTRAN_LPT1" || e2e_fail "--help lacks the host settings"
[[ $("$VELTRAN" --version) =~ ^veltran\ 2\.2b\ \(VELTRAN\ [0-9]+\.[0-9]+\.[0-9]+\)$ ]] ||
  e2e_fail "--version: $("$VELTRAN" --version)"

start "$WORK" "$VELTRAN"
wait_for "Main Menu"
e2e_keys Escape
expect_exit 0 "Esc" "$WORK"

for sig in INT TERM HUP SEGV; do
  # A sanitizer build would report the crash itself and end with its own code.
  start "$WORK" env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0" "$VELTRAN"
  wait_for "Main Menu"
  pid=$(program_pid) || e2e_fail "no program process"
  if [[ $sig == INT ]]; then e2e_keys C-c; else kill -s "$sig" "$pid"; fi
  case $sig in
  INT) want=130 ;; TERM) want=143 ;; HUP) want=129 ;; SEGV) want=139 ;;
  esac
  expect_exit "$want" "SIG$sig" "$WORK"
done

# The settings file can be neither opened nor created: a folder stands in
# its place.
FATAL="$E2E_DIR/fatal"
mkdir -p "$FATAL/VELTRANO.DEF"
start "$FATAL" "$VELTRAN"
code=$(e2e_wait_exit 15) || e2e_fail "fatal stop: the program did not end"
[[ $code != 0 ]] || e2e_fail "fatal stop: exit code 0"
grep -qF "VELTRANO.DEF" "$FATAL/stderr" || e2e_fail "fatal stop: message lacks the file name"
grep -qF "Is a directory" "$FATAL/stderr" || e2e_fail "fatal stop: message lacks the reason"
cmp -s "$FATAL/before" "$FATAL/after" || e2e_fail "fatal stop: terminal modes not restored"

# A printer that cannot be opened is reported and the program goes on.
start "$WORK" env VELTRAN_LPT1=file:/no/such/folder/lpt1.prn "$VELTRAN"
wait_for "Selected Printer Not Available"
# The box closes by itself after ten seconds; then the modem is initialised.
e2e_wait_for "Main Menu" 30 || e2e_fail "no main menu after the printer message"
e2e_keys Space
e2e_wait_gone "Selected Printer Not Available" || e2e_fail "printer message stayed"
e2e_keys Escape
expect_exit 0 "after the printer message" "$WORK"

# Too small a terminal gets a message, then the screen once it is big enough.
_e2e_tmux kill-session -t "$E2E_SESSION" 2>/dev/null
E2E_COLS=60 E2E_ROWS=20 E2E_CWD=$WORK e2e_start env HOME="$WORK" "$VELTRAN" ||
  e2e_fail "could not start small"
wait_for "too small"
e2e_resize 80 25
wait_for "Main Menu"
e2e_keys Escape
code=$(e2e_wait_exit 15) || e2e_fail "small: the program did not end"
[[ $code == 0 ]] || e2e_fail "small: exit code $code"
echo "terminal exits: ok"
