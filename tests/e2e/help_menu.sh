#!/usr/bin/env bash
# The help menu in the real program under tmux: main menu choice 7, a topic,
# F3 and PgDn in the viewer, back out with Esc to a main menu that looks as
# it did, then Esc ends the program with exit code 0.
# Usage: help_menu.sh <build dir>
set -u

BUILD=${1:?build directory}
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCE=$(cd "$HERE/../.." && pwd)
VELTRAN="$BUILD/startup/veltran"
[ -x "$VELTRAN" ] || { echo "no program at $VELTRAN"; exit 1; }

WORK=$(mktemp -d)
SOCKET="veltran-help-$$"
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT
cp "$SOURCE"/data/VELTRANO.HP[1-5] "$WORK"/

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen
  exit 1
}

screen() { tmux -L "$SOCKET" capture-pane -p -t help 2>/dev/null; }

keys() { tmux -L "$SOCKET" send-keys -t help "$@"; }

# Waits up to ten seconds for the text to show on the screen.
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "\"$1\" never showed"
}

# Waits up to ten seconds for the text to leave the screen.
wait_gone() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  fail "\"$1\" stayed on the screen"
}

# Waits until two captures a little apart agree (blinking aside, the text
# screen holds still once the program waits for a key).
settled() {
  local a b
  a=$(screen)
  for _ in $(seq 50); do
    sleep 0.2
    b=$(screen)
    [ "$a" = "$b" ] && { printf '%s\n' "$b"; return 0; }
    a=$b
  done
  fail "the screen never settled"
}

# An empty home, so that no host settings file of the user is read.
tmux -L "$SOCKET" -f /dev/null new-session -d -s help -x 80 -y 25 \
  "cd '$WORK' && HOME='$WORK' '$VELTRAN'; echo \$? > '$WORK/exit-code'; sleep 60"
tmux -L "$SOCKET" set-option -s escape-time 0 >/dev/null

wait_for "Main Menu"
wait_for "7. Help on Using Veltrano"
keys End # bar onto choice 7, where it stands again after the help
wait_for "7. HELP ON USING VELTRANO"
before=$(settled)

keys Enter
wait_for "Help on using Veltrano"
wait_for "5. Troubleshooting Guide"

keys 1
wait_for "GENERAL HELP ON VELTRANO"
wait_for "Press {Esc} Key to Exit"

keys F3
wait_for "WHAT VELTRANO DOES"
screen | sed -n 4p | grep -qF "WHAT VELTRANO DOES" || fail "F3 did not bring the topic to the top"

keys NPage
wait_for "graphic weather maps that the service sends"
screen | sed -n 4p | grep -qF "graphic weather maps that the service sends" ||
  fail "PgDn did not move on by a page"

keys Escape
wait_gone "Press {Esc} Key to Exit"
wait_for "Help on using Veltrano"

keys Escape
wait_gone "Help on using Veltrano"
after=$(settled)
if [ "$before" != "$after" ]; then
  diff <(printf '%s\n' "$before") <(printf '%s\n' "$after")
  fail "the main menu did not come back as it was"
fi

keys Escape
for _ in $(seq 100); do
  [ -s "$WORK/exit-code" ] && break
  sleep 0.1
done
[ -s "$WORK/exit-code" ] || fail "the program did not end on Esc"
code=$(cat "$WORK/exit-code")
[ "$code" = 0 ] || fail "exit code $code"
echo "PASS"
