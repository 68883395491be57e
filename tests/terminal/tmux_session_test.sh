#!/usr/bin/env bash
# Runs a full-screen program in a tmux pane of 80 x 25, drives it with keys,
# mouse reports and signals, and checks the screen and the terminal's modes
# afterwards. Every wait polls the screen until the expected text shows (or
# TIMEOUT seconds pass), so a slow machine only makes it slower.
#
#   tmux_session_test.sh PROGRAM CASE
#
# CASE is one of: menu quit sigterm sighup nocolor locale (any program), and
# keys mouse suspend resize (the demo's own echo of events). The texts a
# program shows can be set for another program:
#   READY_TEXT  shown once the program is up            (default "File")
#   MENU_TEXT   shown while the File menu is open       (default "New Recipe")
#   HOOK_ARGS   1 when the program takes --hook-file    (default: 1 for the demo)
set -euo pipefail

program=$(realpath "$1")
case_name=$2
READY_TEXT=${READY_TEXT:-File}
MENU_TEXT=${MENU_TEXT:-New Recipe}
TIMEOUT=${TIMEOUT:-10}
if [ -z "${HOOK_ARGS:-}" ]; then
  HOOK_ARGS=0
  [ "$(basename "$program")" = terminal_demo ] && HOOK_ARGS=1
fi

# The test's own locale and terminal, whatever the caller has (or none).
export LC_ALL=C.UTF-8 LANG=C.UTF-8 TERM=xterm-256color
source "$(dirname "$0")/../tmux_lib.sh"

# What the program is started with in the pane, before its name.
program_env=""
case $case_name in
  nocolor) program_env="env NO_COLOR=1 " ;;
  # A locale configured but not made on this machine (a name no machine has).
  locale) program_env="env -u LC_ALL -u LC_CTYPE LANG=xx_ZZ.UTF-8 " ;;
esac


# The pane's modes as tmux tracks them: alternate screen, the four mouse
# modes, cursor visible.
modes() {
  tm display -p -t main \
    '#{alternate_on}#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}#{mouse_standard_flag}#{cursor_flag}'
}

# wait_modes PATTERN: a glob over modes(), "?" where any value will do.
wait_modes() {
  local deadline=$((SECONDS + TIMEOUT))
  # shellcheck disable=SC2053
  while [[ $(modes) != $1 ]]; do
    ((SECONDS < deadline)) || fail "pane modes are $(modes), expected $1"
    sleep 0.05
  done
}

# The program has ended with status $1: the shell answers typed text, the tty
# is canonical with echo again, and no screen or mouse mode is left behind.
expect_normal_terminal_modes() {
  expect_normal_terminal "$1"
  wait_modes 000001
}

start_program() {
  local args=""
  ((HOOK_ARGS)) && args="--hook-file $work/hook"
  # A plain POSIX shell: it neither saves nor restores tty modes around a job,
  # so whatever the program leaves behind is what the checks see.
  start_pane
  tm set -g monitor-bell on
  tm set -g bell-action any
  tm set-hook -g alert-bell "run-shell 'echo bell >> $work/bells'"
  tm send-keys -t main "$program_env'$program' $args" Enter
  wait_for "$READY_TEXT"
  wait_modes "11110?"
}

# The pane shell's child, found through /proc (no procps on a bare machine).
program_pid() {
  local shell_pid f pid comm state ppid
  shell_pid=$(tm display -p -t main '#{pane_pid}')
  for f in /proc/[0-9]*/stat; do
    read -r pid comm state ppid _ <"$f" 2>/dev/null || continue
    if [ "$ppid" = "$shell_pid" ]; then
      echo "$pid"
      return
    fi
  done
}

events=0
# send_key KEY EXPECTED: a tmux key name; the demo's echo must name EXPECTED.
send_key() {
  tm send-keys -t main "$1"
  events=$((events + 1))
  wait_for "Last event: $2" "Events: $events"
}

# send_bytes "HEX..." EXPECTED: raw bytes as a terminal would send them.
send_bytes() {
  # shellcheck disable=SC2086
  tm send-keys -t main -H $1
  events=$((events + 1))
  wait_for "Last event: $2" "Events: $events"
}

quit_program() {
  tm send-keys -t main M-x
  expect_normal_terminal_modes 0
}

start_program
case $case_name in
  keys)
    send_key F10 "Key: F10"
    send_key M-f "Key: Alt+F"
    send_key S-F6 "Key: Shift+F6"
    send_key C-F5 "Key: Ctrl+F5"
    send_key M-F3 "Key: Alt+F3"
    send_key F1 "Key: F1"
    send_key F12 "Key: F12"
    for k in Up Down Left Right Home End; do send_key "$k" "Key: $k"; done
    send_key PPage "Key: PgUp"
    send_key NPage "Key: PgDn"
    send_key S-DC "Key: Shift+Del"
    send_key C-IC "Key: Ctrl+Ins"
    send_key S-IC "Key: Shift+Ins"
    send_key C-DC "Key: Ctrl+Del"
    send_key BTab "Key: Shift+Tab"
    send_key Tab "Key: Tab"
    send_key Enter "Key: Enter"
    send_key BSpace "Key: Backspace"
    send_key C-y "Key: Ctrl+Y"
    send_key M-1 "Key: Alt+1"
    send_key Escape "Key: Esc"
    send_key q "Key: q"
    # The Home and End forms terminals send whatever TERM says.
    send_bytes "1b 5b 48" "Key: Home"
    send_bytes "1b 5b 46" "Key: End"
    send_bytes "1b 4f 48" "Key: Home"
    send_bytes "1b 4f 46" "Key: End"
    send_bytes "1b 5b 31 7e" "Key: Home"
    send_bytes "1b 5b 34 7e" "Key: End"
    send_bytes "1b 5b 37 7e" "Key: Home"
    send_bytes "1b 5b 38 7e" "Key: End"
    send_bytes "1b 5b 31 3b 35 48" "Key: Ctrl+Home"
    # UTF-8: é is CP 437 0x82; the euro sign has no code and arrives as '?';
    # a byte that is no UTF-8 rings the bell and is not delivered (the next
    # key is the next event).
    tm send-keys -t main -l $'\xc3\xa9'
    events=$((events + 1))
    wait_for "Last event: Key: char 0x82 "$'\xc3\xa9' "Events: $events"
    tm send-keys -t main -l $'\xe2\x82\xac'
    events=$((events + 1))
    wait_for "Last event: Key: ?" "Events: $events"
    tm send-keys -t main -H ff
    send_key z "Key: z"
    [ -s "$work/bells" ] || fail "no bell for a byte that is no character"
    quit_program
    ;;
  mouse)
    send_bytes "1b 5b 3c 30 3b 31 30 3b 35 4d" "Mouse: down left 9,4"
    send_bytes "1b 5b 3c 33 32 3b 31 32 3b 36 4d" "Mouse: move left 11,5"
    send_bytes "1b 5b 3c 30 3b 31 32 3b 36 6d" "Mouse: up left 11,5"
    send_bytes "1b 5b 3c 32 3b 38 30 3b 32 35 4d" "Mouse: down right 79,24"
    send_bytes "1b 5b 3c 31 38 3b 31 3b 31 4d" "Mouse: down right 0,0 ctrl"
    quit_program
    ;;
  menu)
    tm send-keys -t main F10
    wait_for "$MENU_TEXT"
    tm send-keys -t main Escape
    wait_gone "$MENU_TEXT"
    tm send-keys -t main M-f
    wait_for "$MENU_TEXT"
    tm send-keys -t main Escape
    wait_gone "$MENU_TEXT"
    quit_program
    ;;
  quit)
    # Box drawing comes out as Unicode.
    wait_for $'\xe2\x95\x94\xe2\x95\x90'
    quit_program
    ;;
  suspend)
    tm send-keys -t main M-s
    events=$((events + 1))
    wait_for 'child$'
    wait_modes 000001
    tm send-keys -t main "stty -a | tr ' ' '\\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\\n' ' '; echo :STTY" Enter
    wait_for "icanon echo :STTY"
    tm send-keys -t main exit Enter
    wait_for "$READY_TEXT" "Alt-X Exit"
    wait_modes "11110?"
    send_key F2 "Key: F2"
    quit_program
    ;;
  sigterm | sighup)
    signal=TERM status=143 number=15
    [ "$case_name" = sighup ] && signal=HUP status=129 number=1
    pid=$(program_pid)
    [ -n "$pid" ] || fail "program not found"
    kill -"$signal" "$pid"
    expect_normal_terminal_modes "$status"
    if ((HOOK_ARGS)); then
      grep -qx "stop $number" "$work/hook" || fail "the stop signal was not acted on"
    fi
    ;;
  nocolor)
    # Bold and reverse are the monochrome look; no SGR may set a colour
    # (39 and 49, the terminal's default colours, are none).
    wait_for $'\xe2\x95\x94\xe2\x95\x90'
    params=$(tm capture-pane -p -e -t main | grep -o $'\e\\[[0-9;:]*m' | tr -d '\033[m' | tr ';:' '\n\n')
    grep -qx 7 <<<"$params" || fail "no reverse video: the screen is not in the monochrome look"
    while read -r n; do
      [ -z "$n" ] && continue
      ((10#$n == 39 || 10#$n == 49)) && continue
      if ((10#$n >= 30 && 10#$n <= 49)) || ((10#$n >= 90 && 10#$n <= 107)); then
        fail "SGR colour $n with NO_COLOR set"
      fi
    done <<<"$params"
    quit_program
    ;;
  locale)
    # The note on the status line, and UTF-8 frames rather than line drawing.
    note="Locale xx_ZZ.UTF-8 is not installed; using C.UTF-8"
    wait_for "$note" $'\xe2\x95\x94\xe2\x95\x90'
    tm send-keys -t main F2
    wait_gone "$note"
    wait_for "Alt-X Exit"
    quit_program
    ;;
  resize)
    tm resize-window -t main -x 100 -y 30
    wait_for "Resize 100x30"
    screen | tail -n 1 | grep -qF "Alt-X Exit" || fail "status line not on the new bottom row"
    tm resize-window -t main -x 80 -y 25
    wait_for "Resize 80x25"
    screen | tail -n 1 | grep -qF "Alt-X Exit" || fail "status line not on the bottom row"
    quit_program
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "ok ($case_name)"
