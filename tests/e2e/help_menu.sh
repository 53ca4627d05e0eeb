#!/usr/bin/env bash
# The help menu in the real program under tmux: main menu choice 7, a topic,
# F3 and PgDn in the viewer, back out with Esc to a main menu that looks as
# it did, then Esc ends the program with exit code 0.
# Usage: help_menu.sh <build dir>
set -u

BUILD=$(cd "${1:?build directory}" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
VELTRAN="$BUILD/startup/veltran"
[[ -x $VELTRAN ]] || { echo "no program at $VELTRAN"; exit 1; }
. "$HERE/lib.sh"

# An empty folder with the help texts; an empty home, so that no host
# settings file of the user is read.
WORK="$E2E_DIR/work"
mkdir -p "$WORK"
cp "$HERE"/../../data/VELTRANO.HP[1-5] "$WORK"/

# Waits until two captures a little apart agree, then prints the screen.
settled() {
  local a b i
  a=$(e2e_screen)
  for ((i = 0; i < 50; i++)); do
    sleep 0.2
    b=$(e2e_screen)
    [[ $a == "$b" ]] && { printf '%s\n' "$b"; return 0; }
    a=$b
  done
  e2e_fail "the screen never settled"
}

# The text on the viewer's top row, given the screen a moment to follow.
top_text_row() { e2e_wait_row 4 "$1" || e2e_fail "$2"; }

E2E_CWD=$WORK e2e_start env HOME="$WORK" "$VELTRAN" || e2e_fail "could not start $VELTRAN"

wait_for "Main Menu"
wait_for "7. Help on Using Veltrano"
e2e_keys End # the bar onto choice 7, where it stands again after the help
wait_for "7. HELP ON USING VELTRANO"
before=$(settled)

e2e_keys Enter
wait_for "Help on using Veltrano"
wait_for "5. Troubleshooting Guide"

e2e_keys 1
wait_for "GENERAL HELP ON VELTRANO"
wait_for "Press {Esc} Key to Exit"

e2e_keys F3
wait_for "WHAT VELTRANO DOES"
top_text_row "WHAT VELTRANO DOES" "F3 did not bring the next topic to the top"

e2e_keys NPage
wait_for "graphic weather maps that the service sends"
top_text_row "graphic weather maps that the service sends" "PgDn did not move on by a page"

e2e_keys Escape
wait_gone "Press {Esc} Key to Exit"
wait_for "Help on using Veltrano"

e2e_keys Escape
wait_gone "Help on using Veltrano"
after=$(settled)
if [[ $before != "$after" ]]; then
  diff <(printf '%s\n' "$before") <(printf '%s\n' "$after")
  e2e_fail "the main menu did not come back as it was"
fi

e2e_keys Escape
code=$(e2e_wait_exit 10) || e2e_fail "the program did not end on Esc"
[[ $code == 0 ]] || e2e_fail "exit code $code"
echo "help_menu: ok"
