#!/usr/bin/env bash
# Recipe Figures and Scale Recipe in a real terminal: the real zymo in a tmux
# pane of 80 x 25. A recipe is typed, its figures opened from the Tools menu,
# then it is scaled to 10 gallons and the copy saved with its proposed name.
#
#   recipe_figures_tmux_test.sh ZYMO
set -euo pipefail

zymo=$(realpath "$1")
source "$(dirname "$0")/../tmux_lib.sh"

mkdir -p "$work/data"
start_pane
start_zymo "ZYMO_DATA='$work/data' ZYMO_PRINTER='$work/printed' '$zymo'"

keys M-n
wait_for "Untitled"
for line in "Pale Ale" "Batch size 5 gal" "Fermentables:" "8 lb Pale Malt, 2 SRM, 37 ppg" \
  "1 lb Crystal 60, 60 SRM, 37 ppg" "Hops:" "1 oz Cascade, 5.5 % alpha, 60 min" \
  "Yeast:" "US-05 (Fermentis), 80 %"; do
  text "$line"
  keys Enter
done
wait_for "US-05 (Fermentis), 80 %"

# Tools > Recipe Figures (Alt+T is Get Template: the Tools menu is reached
# from the File menu).
keys M-f Right Right Right Right
wait_for "Recipe Figures" "Scale Recipe..."
keys r
wait_for "Each line read: how it was read" "OG (estimated)    1.050 (12.4 °P)" \
  "IBU (Tinseth)     19.0   IBU (Rager) 25.4" "Colour (Morey)    9.6 SRM = 19.0 EBC"
keys End
wait_for "Lines read: 4 of 4" "60 min boil: no Boil line"
keys Escape
wait_gone "Each line read"

# Tools > Scale Recipe... to 10 gallons.
keys M-f Right Right Right Right
wait_for "Scale Recipe..."
keys s
wait_for "Now: 5.00 gal (18.9 L) at 75 % efficiency"
text "10"
keys Enter
wait_gone "Now: 5.00 gal"
wait_for "Batch size 10 gal" "16 lb Pale Malt, 2 SRM, 37 ppg" "2 lb Crystal 60, 60 SRM, 37 ppg" \
  "2 oz Cascade, 5.5 % alpha, 60 min"
# The copy brews the same beer: F4 shows its figures.
keys F4
wait_for "Batch             10.00 gal (37.9 L)" "OG (estimated)    1.050" \
  "IBU (Tinseth)     19.0"
keys Escape
wait_gone "Each line read"
# Saving proposes the same name with the new batch size.
keys F2
wait_for "ZYMO Recipe Details" "Pale Ale" "10.0"
keys Enter
wait_gone "ZYMO Recipe Details"
wait_for " Pale Ale "
# The first recipe was never saved: Exit asks, and No leaves it.
keys M-x
wait_for "Save untitled file?"
keys Tab Enter
expect_normal_terminal 0
grep -aq "Pale Ale" "$work/data/ZYMORCP.DBF" || fail "the scaled copy was not stored"
grep -aq "16 lb Pale Malt" "$work/data/ZYMORCP.DBT" || fail "the copy's text was not stored"
echo "ok"
