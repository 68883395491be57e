#!/usr/bin/env bash
# The recipe book in a real terminal: the real zymo in a tmux pane of 80 x 25.
# A recipe is typed, saved with its details, found again with F3 after a
# restart, deleted, and is then gone from the list.
#
#   recipes_tmux_test.sh ZYMO
set -euo pipefail

zymo=$(realpath "$1")
source "$(dirname "$0")/../tmux_lib.sh"

start_book() { start_zymo "ZYMO_DATA='$work/data' ZYMO_PRINTER='$work/printed' '$zymo'"; }

mkdir -p "$work/data"
start_pane

start_book
keys M-n
wait_for "Untitled"
text "Tmux Test Ale"
keys Enter
text "OG 1.050 FG 1.010"
keys F2
wait_for "ZYMO Recipe Details" "1.050" "1.010"
keys Tab
text "Ale"
keys Enter
wait_gone "ZYMO Recipe Details"
# The window now carries the recipe's name as its title.
wait_for " Tmux Test Ale "
wait_gone "Untitled"
quit_zymo
[ -s "$work/data/ZYMORCP.DBF" ] || fail "no recipe table"

start_book
keys F3
wait_for "Recipe Selection" "Ale              Tmux Test Ale"
keys Enter
wait_for "OG 1.050 FG 1.010"
# Alt+P: the print choice (text and stats ticked), OK prints into ZYMO_PRINTER.
keys M-p
wait_for "Print Recipe Stats"
keys Enter
wait_gone "Print Recipe Stats"
deadline=$((SECONDS + TIMEOUT))
until grep -q "ZYMO Recipe Report" "$work/printed" 2>/dev/null; do
  ((SECONDS < deadline)) || fail "no recipe report printed"
  sleep 0.05
done
grep -q "Tmux Test Ale" "$work/printed" || fail "the report lacks the recipe"
# It says where the report went.
wait_for "Printed to" "$work/printed."
keys Enter
wait_gone "Printed to"
# The Edit menu offers Copy and Paste for a selection made with Shift.
keys C-Home S-End M-e c
wait_gone "Show clipboard"
keys C-End Enter M-e p
wait_for "Tmux Test Ale "
[ "$(screen | grep -cF "Tmux Test Ale")" -ge 3 ] || fail "Edit > Copy, Edit > Paste pasted nothing"
keys M-f d
wait_for "Tmux Test Ale to be deleted."
keys Enter
# The pasted line is not kept.
wait_for "Tmux Test Ale has been modified."
keys Tab Enter
wait_gone "OG 1.050 FG 1.010"
# With no recipe left, F3 opens a new recipe window at once.
keys F3
wait_for "Untitled"
screen | grep -qF "Recipe Selection" && fail "the deleted recipe is still listed"
quit_zymo
echo "ok"
