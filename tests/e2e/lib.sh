# Helpers for end-to-end scripts that run the real programs in a terminal.
# Source it:  . "$(dirname "$0")/lib.sh"
#
#   e2e_start CMD [ARGS...]   run CMD in a fresh detached tmux session of
#                             E2E_COLS x E2E_ROWS (default 80x25), TERM
#                             xterm-256color, LANG C.UTF-8, cwd E2E_CWD (or .)
#   e2e_wait_for TEXT [SECS]  wait until TEXT is on the screen (default 10 s);
#                             on time-out prints the screen and returns 1
#   e2e_wait_row N TEXT [SECS] wait until TEXT is on row N (default 5 s)
#   e2e_wait_gone TEXT [SECS] wait until TEXT has left the screen
#   e2e_keys KEY...           tmux key names: Escape Enter F1 M-x Down C-End
#   e2e_type TEXT             literal text
#   e2e_screen                the screen as plain text
#   e2e_screen_attr           the screen with its colour escapes (-e)
#   e2e_row N                 row N (1-based) as plain text
#   e2e_resize COLS ROWS      resize the terminal
#   e2e_wait_exit [SECS]      wait for CMD to end; prints its exit code
#   e2e_pid                   the process id of CMD while it runs
#   e2e_fail MESSAGE          print MESSAGE and the screen, exit 1
#
# The tmux server is private (its own socket) and is killed on exit.

# COM1 answers the modem's initialisation unless a script says otherwise.
export VELTRAN_COM1=${VELTRAN_COM1:-exec:$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/answering-modem}

E2E_COLS=${E2E_COLS:-80}
E2E_ROWS=${E2E_ROWS:-25}
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
E2E_SOCK="$E2E_DIR/tmux.sock"
E2E_SESSION=e2e

_e2e_tmux() { tmux -S "$E2E_SOCK" "$@"; }

e2e_cleanup() {
  _e2e_tmux kill-server 2>/dev/null
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

e2e_start() {
  rm -f "$E2E_DIR/exit" "$E2E_DIR/pid"
  # A server whose last session was just killed may still be on its way out;
  # a new client reaching it would fail, so each start gets a server of its
  # own on a fresh socket.
  _e2e_tmux kill-server 2>/dev/null
  rm -f "$E2E_SOCK"
  # The wrapper records the command's pid and exit code; the pane stays so
  # the last screen can still be read.
  local cmd
  printf -v cmd '%q ' "$@"
  cat >"$E2E_DIR/run.sh" <<EOF
export TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8
( echo \$BASHPID > "$E2E_DIR/pid.tmp" && mv "$E2E_DIR/pid.tmp" "$E2E_DIR/pid" && exec $cmd)
echo "EXIT=\$?" > "$E2E_DIR/exit.tmp" && mv "$E2E_DIR/exit.tmp" "$E2E_DIR/exit"
EOF
  _e2e_tmux -f /dev/null new-session -d -s "$E2E_SESSION" -x "$E2E_COLS" -y "$E2E_ROWS" \
    -c "${E2E_CWD:-$PWD}" "bash $E2E_DIR/run.sh" || return 1
  _e2e_tmux set-option -t "$E2E_SESSION" remain-on-exit on >/dev/null
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s $E2E_DIR/pid ]] && return 0
    sleep 0.05
  done
  echo "e2e: command did not start" >&2
  return 1
}

e2e_screen() { _e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
e2e_screen_attr() { _e2e_tmux capture-pane -p -e -t "$E2E_SESSION"; }
e2e_row() { e2e_screen | sed -n "${1}p"; }
e2e_keys() { _e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
e2e_type() { _e2e_tmux send-keys -t "$E2E_SESSION" -l -- "$1"; }
e2e_resize() { _e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }
e2e_pid() { cat "$E2E_DIR/pid" 2>/dev/null; }

e2e_wait_for() {
  local text=$1 secs=${2:-10} i
  for ((i = 0; i < secs * 20; i++)); do
    e2e_screen | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  echo "e2e: timed out waiting for: $text" >&2
  e2e_screen >&2
  return 1
}

e2e_wait_row() {
  local row=$1 text=$2 secs=${3:-5} i
  for ((i = 0; i < secs * 20; i++)); do
    e2e_row "$row" | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  echo "e2e: row $row never showed: $text" >&2
  return 1
}

e2e_wait_gone() {
  local text=$1 secs=${2:-10} i
  for ((i = 0; i < secs * 20; i++)); do
    e2e_screen | grep -qF -- "$text" || return 0
    sleep 0.05
  done
  echo "e2e: still on screen: $text" >&2
  return 1
}

e2e_wait_exit() {
  local secs=${1:-10} i
  for ((i = 0; i < secs * 20; i++)); do
    if [[ -s $E2E_DIR/exit ]]; then
      sed -n 's/^EXIT=//p' "$E2E_DIR/exit"
      return 0
    fi
    sleep 0.05
  done
  echo "e2e: command still running after ${secs}s" >&2
  return 1
}

# The same, ending the script with a message when the text never comes
# (or never goes).
wait_for() { e2e_wait_for "$1" || e2e_fail "\"$1\" never showed"; }
wait_gone() { e2e_wait_gone "$1" || e2e_fail "\"$1\" stayed on the screen"; }

e2e_fail() {
  echo "FAIL: $*" >&2
  e2e_screen >&2
  exit 1
}

# Run directly (the test runner globs every script here), it checks itself.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  e2e_start bash -c 'echo "ready $TERM $COLUMNS"; stty size; read -r x; echo "got $x"; exit 7' || exit 1
  e2e_wait_for "ready xterm-256color" 5 || exit 1
  e2e_wait_for "25 80" 5 || e2e_fail "terminal is not 80x25"
  e2e_type "abc"
  e2e_keys Enter
  e2e_wait_for "got abc" 5 || exit 1
  code=$(e2e_wait_exit 5) || exit 1
  [[ $code == 7 ]] || e2e_fail "exit code $code, expected 7"
  echo "lib.sh: ok"
fi
