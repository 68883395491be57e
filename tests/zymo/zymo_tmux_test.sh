#!/usr/bin/env bash
# Runs the real zymo in a tmux pane of 80 x 25 and uses it as a brewer would.
# Every wait polls the screen until the text shows (or TIMEOUT seconds pass).
#
#   zymo_tmux_test.sh ZYMO CASE      CASE: menus, datadir, shell, tools
set -euo pipefail

zymo=$(realpath "$1")
case_name=$2
source "$(dirname "$0")/../tmux_lib.sh"

# Starts zymo and closes the about box it shows first.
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

case $case_name in
  menus)
    mkdir -p "$work/data"
    start_pane
    start_zymo "ZYMO_DATA='$work/data' '$zymo'"
    # F10 selects the bar, Enter opens the File menu.
    keys F10 Enter
    wait_for "New Recipe..."
    keys Escape Escape
    wait_gone "New Recipe..."
    keys M-o
    wait_for "Pack Database"
    keys Escape
    wait_gone "Pack Database"
    quit_zymo
    [ -f "$work/data/ZYMOHST.DAT" ] || fail "no history file written"
    [ -f "$work/data/ZYMORCP.DBF" ] || fail "no recipe table"
    ;;
  datadir)
    # Without ZYMO_DATA the data lives beside the program, wherever it is started from.
    mkdir -p "$work/bin" "$work/elsewhere"
    cp "$zymo" "$work/bin/zymo"
    start_pane "$work/elsewhere"
    start_zymo "env -u ZYMO_DATA '$work/bin/zymo'"
    quit_zymo
    [ -f "$work/bin/ZYMORCP.DBF" ] && [ -f "$work/bin/ZYMOHST.DAT" ] || fail "data not beside the program"
    [ -z "$(ls -A "$work/elsewhere")" ] || fail "files written to the current directory"
    ;;
  shell)
    mkdir -p "$work/data"
    start_pane
    start_zymo "ZYMO_DATA='$work/data' SHELL=/bin/sh '$zymo'"
    keys M-t c
    wait_for "Calculator"
    # "O" is also Open File's letter: the shell is the item above Exit.
    keys M-f Up Up Enter
    wait_for "Type EXIT to return to ZYMO..."
    keys "echo INSIDE-\$((6*7))" Enter
    wait_for "INSIDE-42"
    keys exit Enter
    wait_for "Calculator"
    wait_for "F10 Menu"
    quit_zymo
    ;;
  tools)
    mkdir -p "$work/data"
    start_pane
    start_zymo "ZYMO_DATA='$work/data' '$zymo'"
    keys M-t c
    wait_for "Calculator"
    keys 7 + 5 =
    wait_for " 12 "
    keys M-F3
    wait_gone "Calculator"
    keys M-t l
    wait_for "Calendar"
    wait_for "Su Mo Tu We Th Fr Sa"
    keys M-F3
    wait_gone "Calendar"
    quit_zymo
    ;;
  *) fail "unknown case" ;;
esac
echo "ok ($case_name)"
