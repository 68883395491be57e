#!/usr/bin/env bash
# What a save refuses never reaches the tables, in a real terminal (tmux,
# 80 x 25, COUNTRY=49): a gravity outside 0,990-1,200 in the details dialog
# and in a log window, a date no calendar has (30.02.2027) in a log window.
# Each is refused with its field named and taken once mended; python3-dbfread
# then reads both tables back with the mended values.
#
#   refusals_tmux_test.sh ZYMO
set -euo pipefail

zymo=$(realpath "$1")
source "$(dirname "$0")/../tmux_lib.sh"

mkdir -p "$work/data"
start_pane
keys "COUNTRY=49 ZYMO_DATA='$work/data' '$zymo'" Enter
wait_for "A Brewer's cookbook and log program"
keys Enter
wait_for "F10 Menu"

keys M-n
wait_for "Untitled"
text "Doppelbock"
keys F2
wait_for "ZYMO Recipe Details"
keys Tab
text "Bock"
keys Tab Tab
text "0,500"
keys Enter
wait_for "Starting Gravity 0,500 is not a" "0,990 to"
keys Enter
wait_gone " Error "
# The refused field has the focus and its text selected: typing replaces it.
text "1,075"
keys Enter
wait_gone "ZYMO Recipe Details"
wait_for " Doppelbock "

keys M-l
wait_for "Recipe Name: Doppelbock"
text "30022027"
keys Tab
wait_for "WARNING: Date entry invalid"
keys Enter
wait_gone "WARNING: Date entry invalid"
keys F2
wait_for "Date Started 30.02.2027 is no day"
keys Enter
wait_gone "is no day"
# The refused date has the focus, its text selected.
text "28022027"
keys Tab
text "2,000"
keys F2
wait_for "Starting Gravity 2,000 is not a"
keys Enter
wait_gone "Starting Gravity 2,000 is not a"
text "1,074"
keys F2
wait_for "Log Entry has been saved"
keys Enter
quit_zymo

# scripts/packages installs the peer: without it this check fails, never passes quietly.
/usr/bin/python3 -c 'import dbfread' 2>/dev/null || fail "python3-dbfread is not installed"
got=$(/usr/bin/python3 - "$work/data" <<'PY'
import sys, dbfread
d = sys.argv[1]
for r in dbfread.DBF(d + "/ZYMORCP.DBF", encoding="cp437"):
    if r["ID_RCP"]:
        print(r["NAM_RCP"], r["CAT_RCP"], r["AVG_SG"])
for r in dbfread.DBF(d + "/ZYMOLOG.DBF", encoding="cp437"):
    if r["ID_LOG"]:
        print(r["DTE_ST"], r["ST_GRAV"])
PY
)
want=$'Doppelbock Bock 1.075\n2027-02-28 1.074'
[ "$got" = "$want" ] || fail "tables read back: $got"
echo "ok"
