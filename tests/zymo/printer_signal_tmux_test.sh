#!/usr/bin/env bash
# The real zymo in tmux, stopped by SIGTERM while it prints: at the
# "Printer not ready" prompt, and while the print command still runs. Each
# time it ends at once with 143, the terminal back in normal mode, the
# unsaved text in RESCUE01.TXT, and no print command left running.
#
#   printer_signal_tmux_test.sh ZYMO CASE     CASE: prompt, command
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

# The command tells the test its pid, then takes its time.
printf '#!/bin/sh\necho $$ > "%s"\nexec sleep 1000\n' "$work/printer.pid" >"$work/printer"
chmod +x "$work/printer"
case $case_name in
  prompt) printer='|false' ;;
  command) printer="|$work/printer" ;;
  *) fail "unknown case $case_name" ;;
esac

start_pane
start_zymo "ZYMO_DATA='$data' ZYMO_PRINTER='$printer' '$zymo'"
keys M-n
text "Stopped while printing"
wait_for "Stopped while printing"
pid=$(zymo_pid)
keys M-p
wait_for "Print"
keys Enter
if [ "$case_name" = prompt ]; then
  wait_for "Printer not ready." "Retry" "Cancel"
else
  deadline=$((SECONDS + TIMEOUT))
  until [ -s "$work/printer.pid" ]; do
    ((SECONDS < deadline)) || fail "the print command did not start"
    sleep 0.05
  done
fi
kill -TERM "$pid"
wait_exit "$pid"
expect_normal_terminal 143
grep -qF "Stopped while printing" "$data/RESCUE01.TXT" || fail "no rescue file with the text"
if [ "$case_name" = command ]; then
  printer_pid=$(cat "$work/printer.pid")
  deadline=$((SECONDS + TIMEOUT))
  while kill -0 "$printer_pid" 2>/dev/null &&
    ! grep -q '^State:.*Z' "/proc/$printer_pid/status" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the print command $printer_pid runs on"
    sleep 0.05
  done
fi
echo "ok: $case_name"
