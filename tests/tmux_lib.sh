# Shared by the tmux tests: a private tmux server with one pane "main" of
# 80 x 25 running a plain POSIX shell, and waits that poll the screen until a
# text shows (or TIMEOUT seconds pass), never fixed sleeps.
#
#   source "$(dirname "$0")/../tmux_lib.sh"   # sets $work, cleans up on exit
#   start_pane [DIR] ; keys M-x ; wait_for "text" ... ; wait_gone "text"
#   start_zymo "ZYMO_DATA=... $zymo" ... quit_zymo

TIMEOUT=${TIMEOUT:-15}
# The test's own world, whatever the caller's (or none, under env -i): a
# UTF-8 locale glibc always has, a terminal type, a shell (tmux runs its
# commands with $SHELL), and none of the settings the program reads, for the
# private server and every pane it starts. Cases about another locale or
# terminal set theirs on the command line.
export LC_ALL=C.UTF-8 LANG=C.UTF-8 TERM=${TEST_TERM:-tmux-256color} SHELL=/bin/sh
unset LANGUAGE LINES COLUMNS TMUX TMUX_PANE COUNTRY NO_COLOR ESCDELAY \
  ZYMO_DATA ZYMO_PRINTER COMSPEC XDG_DATA_HOME
work=$(mktemp -d)
socket="zymo-test-$(basename "$0" .sh)-$$"
# -u: the client is UTF-8 whatever the locale says.
tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  rm -rf "$work"
}
trap cleanup EXIT

screen() { tm capture-pane -p -t main; }
fail() {
  echo "FAIL${case_name:+ ($case_name)}: $*" >&2
  echo "--- screen ---" >&2
  screen >&2 || true
  exit 1
}
# wait_for TEXT...: until every TEXT is on the screen.
wait_for() {
  local deadline=$((SECONDS + TIMEOUT)) shown t ok
  while :; do
    shown=$(screen)
    ok=1
    for t in "$@"; do
      grep -qF -- "$t" <<<"$shown" || { ok=0; break; }
    done
    ((ok)) && return 0
    ((SECONDS < deadline)) || fail "timed out waiting for: $*"
    sleep 0.05
  done
}
wait_gone() {
  local deadline=$((SECONDS + TIMEOUT))
  while screen | grep -qF -- "$1"; do
    ((SECONDS < deadline)) || fail "timed out waiting for '$1' to go"
    sleep 0.05
  done
}
keys() { tm send-keys -t main "$@"; }
text() { tm send-keys -t main -l "$1"; }

# A plain shell in the pane (it neither saves nor restores tty modes around a
# job, so the checks see whatever the program leaves behind).
start_pane() {
  # exec: the pane's process is this shell, whose children the tests look
  # up. (tmux puts its default-terminal over a TERM given with -e.)
  tm new-session -d -x 80 -y 25 -s main -c "${1:-$work}" -e LC_ALL="$LC_ALL" -e LANG="$LANG" \
    "exec env PS1='$ ' TERM='$TERM' /bin/sh"
  wait_for '$'
}

# The program ended with status $1 and the terminal is back in normal mode:
# the shell answers, the tty is canonical with echo, no screen or mouse mode.
marks=0
expect_normal_terminal() {
  marks=$((marks + 1))
  # Keys typed while the program still shuts down may be read or dropped by
  # it: the shell must have the terminal again first.
  local deadline=$((SECONDS + TIMEOUT))
  until [ "$(tm display -p -t main '#{pane_current_command}')" = sh ]; do
    ((SECONDS < deadline)) || fail "the program did not end"
    sleep 0.05
  done
  # A terminal's late answer to a query can still reach the shell's line
  # (later on a loaded machine): it is given a moment to arrive, and the
  # line is killed, so only the mark is read.
  sleep 0.3
  keys C-u
  keys "echo MARK-$marks-\$?" Enter
  wait_for "MARK-$marks-$1"
  keys "stty -a | tr ' ' '\\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\\n' ' '; echo :STTY" Enter
  wait_for "icanon echo :STTY"
  deadline=$((SECONDS + TIMEOUT))
  until [ "$(tm display -p -t main '#{alternate_on}#{mouse_any_flag}#{cursor_flag}')" = 001 ]; do
    ((SECONDS < deadline)) || fail "terminal modes left behind"
    sleep 0.05
  done
}

# start_zymo COMMAND...: types the command line that runs zymo in the pane and
# closes the about box it shows first.
start_zymo() {
  keys "$*" Enter
  wait_for "A Brewer's cookbook and log program"
  keys Enter
  wait_gone "A Brewer's cookbook and log program"
  wait_for "F10 Menu"
}
# Alt+X ends zymo with status 0, the terminal back in normal mode.
quit_zymo() {
  keys M-x
  expect_normal_terminal 0
}
