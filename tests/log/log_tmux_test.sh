#!/usr/bin/env bash
# The brewing log in the real program, in a tmux pane of 80 x 25: a recipe is
# saved, Alt+L opens its log entry, dates, gravities and notes are typed and
# saved with F2, beer labels go to the printer file; after a restart File >
# Open Log lists the entry and opens it as it was saved.
#
#   log_tmux_test.sh ZYMO
set -euo pipefail

zymo=$(realpath "$1")
source "$(dirname "$0")/../tmux_lib.sh"

run_zymo() { start_zymo "ZYMO_DATA=$work/ ZYMO_PRINTER=$work/printed.txt $zymo"; }

start_pane
run_zymo
keys M-n
wait_for "Untitled"
text "Pale Ale"
keys Enter
text "OG 1.048 FG 1.012"
keys Enter F2
wait_for "Recipe Name"
keys Enter
wait_gone "Recipe Name"
keys M-l
wait_for "Pale Ale, new brew" "Recipe Name: Pale Ale"
text "05011992"
keys Tab
text "1.048"
keys Tab
text "05151992"
keys Tab
text "1.012"
keys Tab Tab
text "Clear and bright"
# A stray Enter splits the line; Ctrl+Z reaches the program (no suspend in
# raw mode) and takes it back.
keys Left Left Left Left Left Left Enter
wait_gone "Clear and bright"
keys C-z
wait_for "Clear and bright"
# Ctrl+Shift+Z, as a terminal that tells it apart sends it, brings the
# split back, and Ctrl+Z takes it back once more.
keys -H 1b 5b 32 37 3b 36 3b 39 30 7e
wait_gone "Clear and bright"
keys C-z
wait_for "Clear and bright"
keys F2
wait_for "Log Entry has been saved"
keys Enter
wait_gone "Log Entry has been saved"

# Tools > Print Beer Labels, through the menu bar: the File menu, then four
# menus to the right.
keys M-f
wait_for "Open Log"
keys Right Right Right Right
wait_for "Print Beer Labels"
keys p
wait_for "Print Beer Label" "Number of Labels"
# The recipe was saved without a batch size: the count is typed.
keys Tab Tab Tab Tab Tab Tab
text "48"
keys Enter
wait_gone "Number of Labels"
[ -f "$work/printed.txt" ] || fail "no labels were printed"
grep -q "Batch 1   SG 1.048 FG 1.012" "$work/printed.txt" || fail "labels: $(head -5 "$work/printed.txt")"
[ "$(grep -c "Pale Ale" "$work/printed.txt")" = 48 ] || fail "expected 48 labels"
wait_for "Printed to" "$work/printed.txt."
keys Enter
wait_gone "Printed to"

quit_zymo
run_zymo
keys M-f
wait_for "Open Log"
keys l
wait_for "Log Selection" "05/01/1992  Pale Ale"
keys Enter
wait_for "Pale Ale, 05/01/1992" "Recipe Name: Pale Ale" "05/01/1992" "05/15/1992" "1.048" "1.012" \
  "Clear and bright"
quit_zymo
