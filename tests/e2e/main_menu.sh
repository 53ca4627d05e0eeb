#!/usr/bin/env bash
# The real program in a real terminal, started in an empty folder: the main
# screen and menu, the settings file created, the about box, the /O switch,
# and Esc leaving with exit code 0 and the terminal as it was.
# Usage: main_menu.sh <build dir>
set -u

BUILD=$(cd "${1:?build directory}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
VELTRAN="$BUILD/startup/veltran"
[[ -x $VELTRAN ]] || { echo "no program at $VELTRAN"; exit 1; }
. "$HERE/lib.sh"

WORK="$E2E_DIR/work"
mkdir -p "$WORK"
expect_row() { e2e_row "$1" | grep -qF -- "$2" || e2e_fail "row $1 lacks \"$2\""; }

# The wrapper notes the terminal modes before and after the run.
E2E_CWD=$WORK e2e_start bash -c 'stty -g > before; env HOME="$PWD" "$0" "$@"; rc=$?;
  stty -g > after; exit $rc' "$VELTRAN" || e2e_fail "could not start"

wait_for "Main Menu"
wait_for "SPECIAL RECORDER"
expect_row 1 "SPECIAL RECORDER VERSION"
expect_row 1 "Ver 2.2b"
for entry in "1. GO ONLINE" "2. Review last DUAT Session" "3. View Stored Graphics Maps" \
  "5. Communication Parameters" "6. Macro Key Definitions" "7. Help on Using Veltrano" \
  "Press <Esc> to QUIT"; do
  e2e_screen | grep -qF -- "$entry" || e2e_fail "menu lacks \"$entry\""
done

size=$(stat -c %s "$WORK/VELTRANO.DEF" 2>/dev/null || echo missing)
[[ $size == 1193 ]] || e2e_fail "VELTRANO.DEF is $size bytes, not 1193"
mode=$(stat -c %a "$WORK/VELTRANO.DEF")
[[ $mode == 600 ]] || e2e_fail "VELTRANO.DEF has mode $mode"

e2e_keys M-i
wait_for "Author/Program Information:"
wait_for "Press any Key to Continue"
sleep 0.8
e2e_keys Space
wait_gone "Author/Program Information:"

e2e_keys Escape
code=$(e2e_wait_exit 15) || e2e_fail "the program did not end"
[[ $code == 0 ]] || e2e_fail "exit code $code"
cmp -s "$WORK/before" "$WORK/after" || e2e_fail "terminal modes not restored"
[[ $(_e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on}') == 0 ]] ||
  e2e_fail "still on the alternate screen"

# Only choices 1 and 2: the others say so but keep their place.
_e2e_tmux kill-session -t "$E2E_SESSION"
E2E_CWD=$WORK e2e_start env HOME="$WORK" "$VELTRAN" /O12 || e2e_fail "could not start"
wait_for "Main Menu"
n=$(e2e_screen | grep -cF -- "*** not available ***")
[[ $n == 4 ]] || e2e_fail "$n entries read \"*** not available ***\", not 4"
e2e_keys 5
wait_for "Option Not Available"
sleep 0.5 # keys typed during the beep are dropped
e2e_keys Space
wait_gone "Option Not Available"
e2e_keys Escape
wait_for "Option Not Available"
_e2e_tmux kill-server
echo "main menu: ok"
