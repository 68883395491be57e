#!/usr/bin/env bash
# The real zymo in tmux (80 x 25) on a data directory whose recipe table an
# earlier start left at 10 bytes: the start makes the table again and says
# so after the about box; the next start has nothing to say.
#
#   start_notes_tmux_test.sh ZYMO STORE_CHECK
set -euo pipefail

zymo=$(realpath "$1")
store_check=$(realpath "$2")
source "$(dirname "$0")/../tmux_lib.sh"

data="$work/data"
mkdir -p "$data"
printf '\003\176\014\024\000\000\000\000\000\000' >"$data/ZYMORCP.DBF"

start_pane
keys "ZYMO_DATA='$data' '$zymo'" Enter
wait_for "A Brewer's cookbook and log program"
keys Enter
wait_gone "A Brewer's cookbook and log program"
wait_for " Information " "ZYMORCP.DBF was left unfinished" "empty."
keys Enter
wait_gone "ZYMORCP.DBF was left unfinished"
wait_for "F10 Menu"
quit_zymo
"$store_check" "$data" >"$work/check.out" || fail "store_check: $(cat "$work/check.out")"
[ "$(stat -c %s "$data/ZYMORCP.DBF")" -gt 10 ] || fail "the table was not made again"

# Repaired once: the next start goes straight to the desktop.
keys "ZYMO_DATA='$data' '$zymo'" Enter
wait_for "A Brewer's cookbook and log program"
keys Enter
wait_gone "A Brewer's cookbook and log program"
wait_for "F10 Menu"
! screen | grep -qF " Information " || fail "a second note after the repair"
quit_zymo
echo ok
