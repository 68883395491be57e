#!/usr/bin/env bash
# A brewer's data comes back as typed, in a real terminal (tmux, 80 x 25):
# with COUNTRY=49 a recipe with gravities 1,048 and 1,012 and a text holding
# the letters of "M\u00e4rzen" and "\u00ec" (CP 437 0x8D) is saved, found again
# after a restart and saved again; a log entry is dated in the German form; Alt+X, Yes, Esc keeps
# the window. python3-dbfread then reads the records with the values typed.
#
#   zymo_roundtrip_test.sh ZYMO
set -euo pipefail

zymo=$(realpath "$1")
source "$(dirname "$0")/../tmux_lib.sh"
maerzen=$'M\u00e4rzen'
spitz=$'Sp\u00ectz hops, OG 1.048 FG 1.012'

start_zymo() {
  keys "LC_ALL=C.UTF-8 COUNTRY=49 ZYMO_DATA='$work/data' ZYMO_PRINTER='$work/printed' '$zymo'" Enter
  wait_for "A Brewer's cookbook and log program"
  keys Enter
  wait_gone "A Brewer's cookbook and log program"
  wait_for "F10 Menu"
}

mkdir -p "$work/data"
start_pane
start_zymo
keys M-n
wait_for "Untitled"
text "$maerzen"
keys Enter
text "$spitz"
keys F2
# The proposals show the German decimal mark, and OK takes them as shown.
wait_for "ZYMO Recipe Details" "1,048" "1,012"
keys Tab
text "Lager"
keys Enter
wait_gone "ZYMO Recipe Details"
wait_for " $maerzen "
keys M-x
wait_gone "F10 Menu"
expect_normal_terminal 0

# After a restart the text has both letters, and the details save again.
start_zymo
keys F3
wait_for "Recipe Selection" "$maerzen"
keys Enter
wait_for "$spitz"
keys End
text " ok"
keys F2
wait_for "ZYMO Recipe Details" "1,048" "1,012"
keys Enter
wait_for "Replace $maerzen?"
keys Enter
wait_gone "ZYMO Recipe Details"

# A log entry dated as the country writes dates; a point typed is the mark.
keys M-l
wait_for "$maerzen, new brew" "Recipe Name: $maerzen"
text "20122026"
wait_for "20.12.2026"
keys Tab
text "1.050"
wait_for "1,050"
keys Tab Tab Tab
text "28"
keys F2
wait_for "Log Entry has been saved"
keys Enter
wait_gone "Log Entry has been saved"
keys M-F3
wait_gone "Recipe Name: $maerzen"

# Alt+X, Yes to the question, Esc in the details: the program stays, and so
# does the window with its text.
keys M-n
wait_for "Untitled"
text "Doppelbock notes"
keys M-x
wait_for "Save untitled file?"
keys Enter
wait_for "ZYMO Recipe Details"
keys Escape
wait_gone "ZYMO Recipe Details"
wait_for "Doppelbock notes" "F10 Menu"
keys M-x
wait_for "Save untitled file?"
keys Tab Enter  # No: the exit goes on
wait_gone "F10 Menu"
expect_normal_terminal 0

# scripts/packages installs the peer: without it this check fails, never passes quietly.
/usr/bin/python3 -c 'import dbfread' 2>/dev/null || fail "python3-dbfread is not installed"
{
  got=$(/usr/bin/python3 - "$work/data" <<'PY'
import sys, dbfread
d = sys.argv[1]
for r in dbfread.DBF(d + "/ZYMORCP.DBF", encoding="cp437"):
    if r["ID_RCP"]:
        print(r["NAM_RCP"], r["CAT_RCP"], r["AVG_SG"], r["AVG_FG"], repr(r["TXT_RCP"]))
for r in dbfread.DBF(d + "/ZYMOLOG.DBF", encoding="cp437"):
    if r["ID_LOG"]:
        print(r["DTE_ST"], r["DTE_END"], r["ST_GRAV"], r["QTY_HOP_IB"])
PY
)
  want=$'M\u00e4rzen Lager 1.048 1.012 \'M\u00e4rzen ok\\r\\nSp\u00ectz hops, OG 1.048 FG 1.012\\r\\n\'\n2026-12-20 None 1.05 0.28'
  [ "$got" = "$want" ] || fail "tables read back: $got (log: $(/usr/bin/python3 -c "import sys,dbfread; print(list(dbfread.DBF(sys.argv[1])))" "$work/data/ZYMOLOG.DBF"))"
}
echo "ok"
