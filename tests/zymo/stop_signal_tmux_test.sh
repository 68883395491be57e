#!/usr/bin/env bash
# The real zymo in tmux, stopped by SIGTERM while it waits: at the "Printer
# not ready" prompt, while the print command still runs, and while the DOS
# shell's interpreter runs. Each time it ends at once with 143, the terminal
# back in normal mode, the unsaved text in RESCUE01.TXT, and no child left
# running.
#
#   stop_signal_tmux_test.sh ZYMO CASE     CASE: prompt, command, shell
set -euo pipefail

zymo=$(realpath "$1")
case_name=$2
source "$(dirname "$0")/../tmux_lib.sh"

data="$work/data"
mkdir -p "$data"

zymo_pid() { pgrep -n -P "$(tm display -p -t main '#{pane_pid}')" || fail "no program runs in the pane"; }
wait_exit() {
  local deadline=$((SECONDS + TIMEOUT))
  while kill -0 "$1" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "process $1 did not end"
    sleep 0.02
  done
}

# The child tells the test its pid, then takes its time; as the DOS shell's
# interpreter it ignores SIGTERM, as an interactive shell does.
printf '#!/bin/sh\necho $$ > "%s"\nexec sleep 1000\n' "$work/child.pid" >"$work/printer"
printf '#!/bin/sh\ntrap "" TERM\necho $$ > "%s"\nwhile :; do sleep 1; done\n' "$work/child.pid" >"$work/shell"
chmod +x "$work/printer" "$work/shell"
case $case_name in
  prompt) printer='|false' ;;
  command | shell) printer="|$work/printer" ;;
  *) fail "unknown case $case_name" ;;
esac

wait_child() {
  local deadline=$((SECONDS + TIMEOUT))
  until [ -s "$work/child.pid" ]; do
    ((SECONDS < deadline)) || fail "the $1 did not start"
    sleep 0.05
  done
}

start_pane
start_zymo "ZYMO_DATA='$data' ZYMO_PRINTER='$printer' COMSPEC='$work/shell' '$zymo'"
keys M-n
text "Stopped while printing"
wait_for "Stopped while printing"
pid=$(zymo_pid)
case $case_name in
  prompt | command)
    keys M-p
    wait_for "Print"
    keys Enter
    ;;
  shell)
    # File, then up past Exit to DOS Shell.
    keys F10 Enter
    wait_for "DOS Shell"
    keys Up Up Enter
    ;;
esac
case $case_name in
  prompt) wait_for "Printer not ready." "Retry" "Cancel" ;;
  command) wait_child "print command" ;;
  shell) wait_child "interpreter" ;;
esac
kill -TERM "$pid"
wait_exit "$pid"
expect_normal_terminal 143
grep -qF "Stopped while printing" "$data/RESCUE01.TXT" || fail "no rescue file with the text"
if [ "$case_name" != prompt ]; then
  printer_pid=$(cat "$work/child.pid")
  deadline=$((SECONDS + TIMEOUT))
  while kill -0 "$printer_pid" 2>/dev/null &&
    ! grep -q '^State:.*Z' "/proc/$printer_pid/status" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the child $printer_pid runs on"
    sleep 0.05
  done
fi
echo "ok: $case_name"
