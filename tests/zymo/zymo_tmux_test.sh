#!/usr/bin/env bash
# Runs the real zymo in a tmux pane of 80 x 25 and uses it as a brewer would.
# Every wait polls the screen until the text shows (or TIMEOUT seconds pass).
#
#   zymo_tmux_test.sh ZYMO CASE      CASE: menus, datadir, chdir, unwritable, shell,
#                                          interrupt, tools, exchange
set -euo pipefail

zymo=$(realpath "$1")
case_name=$2
source "$(dirname "$0")/../tmux_lib.sh"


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
    # Tables already beside the program stay in use there, wherever it is
    # started from, and nothing goes to the default directory.
    mkdir -p "$work/bin" "$work/elsewhere"
    cp "$zymo" "$work/bin/zymo"
    start_pane "$work/elsewhere"
    start_zymo "'$work/bin/zymo' --data-dir '$work/bin'"
    quit_zymo
    rm "$work/bin/ZYMOHST.DAT"
    start_zymo "env -u ZYMO_DATA XDG_DATA_HOME='$work/xdg' HOME='$work/home' '$work/bin/zymo'"
    quit_zymo
    [ -f "$work/bin/ZYMOHST.DAT" ] || fail "data not beside the program"
    [ -z "$(ls -A "$work/elsewhere")" ] || fail "files written to the current directory"
    [ ! -e "$work/xdg" ] && [ ! -e "$work/home" ] || fail "a default directory was made"
    ;;
  chdir)
    # Chg Dir moves the file dialogs only: a relative data directory stays put.
    mkdir -p "$work/rel" "$work/other"
    start_pane
    start_zymo "ZYMO_DATA=rel '$zymo'"
    keys M-f c
    wait_for "Change Directory"
    keys C-a C-k
    text "$work/other"
    keys Enter
    wait_gone "Change Directory"
    keys M-o x
    wait_for "$work/other/*.ZEX"
    keys C-a C-k
    text "brews"
    keys Enter
    wait_gone "Export To"
    wait_for "0 recipes written to"
    keys Enter
    quit_zymo
    [ -f "$work/other/brews.ZEX" ] || fail "export not in the chosen directory"
    [ -f "$work/rel/ZYMOHST.DAT" ] || fail "history file not in the data directory"
    [ -z "$(ls -A "$work/other" | grep -v brews.ZEX)" ] || fail "data files followed Chg Dir"
    ;;
  unwritable)
    # Tables that cannot be created end the program with the engine's report.
    mkdir -p "$work/data/ZYMORCP.DBF"
    start_pane
    keys "ZYMO_DATA='$work/data' '$zymo'" Enter
    wait_for "Program halted." "ZYMORCP.DBF"
    expect_normal_terminal 5
    ;;
  shell)
    mkdir -p "$work/data"
    start_pane
    start_zymo "ZYMO_DATA='$work/data' SHELL=/bin/sh '$zymo'"
    keys M-f Left Left c
    wait_for "Calculator"
    # "O" is also Open File's letter: the shell is the item above Exit.
    keys M-f Up Up Enter
    wait_for "Type exit to return to ZYMO..."
    keys "echo INSIDE-\$((6*7))" Enter
    wait_for "INSIDE-42"
    keys exit Enter
    wait_for "Calculator"
    wait_for "F10 Menu"
    quit_zymo
    ;;
  interrupt)
    # Ctrl+C for an interpreter without job control ends the interpreter and
    # brings the program back with its windows, unsaved text and all.
    mkdir -p "$work/data"
    start_pane
    start_zymo "ZYMO_DATA='$work/data' COMSPEC=/bin/cat '$zymo'"
    keys M-n
    text "Unsaved brew"
    keys M-f Up Up Enter
    wait_for "Type exit to return to ZYMO..."
    keys C-c
    wait_for "Unsaved brew" "F10 Menu"
    keys M-x
    wait_for "Save untitled file?"
    keys n
    expect_normal_terminal 0
    ;;
  tools)
    mkdir -p "$work/data"
    start_pane
    start_zymo "ZYMO_DATA='$work/data' '$zymo'"
    keys M-f Left Left c
    wait_for "Calculator"
    keys 7 + 5 =
    wait_for " 12 "
    keys M-F3
    wait_gone "Calculator"
    keys M-f Left Left l
    wait_for "Calendar"
    wait_for "Su Mo Tu We Th Fr Sa"
    keys M-F3
    wait_gone "Calendar"
    quit_zymo
    ;;
  exchange)
    # A file written by hand is imported, with its texts; a file that is not an
    # exchange file and a missing one are refused with their messages.
    mkdir -p "$work/data"
    printf 'DPale Ale,Ale,5.0,4,All grain,1.048,1.012\r\nMMash at 152 F.\r\nMBoil 60 minutes.\r\n' >"$work/in.zex"
    printf 'DStout,Stout,5.5,6,Extract,1.050,1.014\r\nD,Nameless,1,1,x,1,1\r\nDLager,Lager,10,8,All grain,1.040,1.008\r\nMlast line' >>"$work/in.zex"
    printf 'Hello\r\nDNo,No,1,1,x,1,1\r\n' >"$work/notzex.zex"
    start_pane
    start_zymo "ZYMO_DATA='$work/data' '$zymo'"
    import() {
      keys M-o i
      wait_for "*.ZEX"
      keys C-a C-k
      text "$1"
      keys Enter
    }
    import "$work/notzex.zex"
    # The message box wraps the long path wherever it falls.
    wait_for "Error" "not an" "ZEX" "file."
    keys Enter
    import "$work/missing.zex"
    wait_for "Error" "missing.zex" "found."
    keys Enter
    import "$work/in.zex"
    wait_gone "Open file"
    wait_for "3 recipes added."
    keys Enter
    keys F3
    wait_for "Recipe Selection" "Pale Ale" "Stout" "Lager"
    keys Escape
    wait_gone "Recipe Selection"
    # The same file again adds nothing: every name is there already.
    import "$work/in.zex"
    wait_gone "Open file"
    wait_for "0 recipes added; 3 skipped as" "Pale Ale," "Stout, Lager."
    keys Enter
    keys M-o x
    wait_for "Export To"
    keys C-a C-k
    text "$work/bad.txt"
    keys Enter
    wait_for "Filename must end with .ZEX"
    keys Enter
    keys M-o x
    wait_for "Export To"
    keys C-a C-k
    text "$work/out"
    keys Enter
    wait_gone "Export To"
    wait_for "3 recipes written to"
    keys Enter
    quit_zymo
    [ -e "$work/bad.txt" ] && fail "a file without .ZEX was written"
    printf 'DLager,Lager,10.0,8,All grain,1.040,1.008\r\nMlast line\r\nDPale Ale,Ale,5.0,4,All grain,1.048,1.012\r\nMMash at 152 F.\r\nMBoil 60 minutes.\r\nDStout,Stout,5.5,6,Extract,1.050,1.014\r\n' >"$work/expected"
    cmp "$work/expected" "$work/out.ZEX" || fail "exported file differs: $(cat -A "$work/out.ZEX")"
    # scripts/packages installs the peer: without it this check fails, never passes quietly.
    /usr/bin/python3 -c 'import dbfread' 2>/dev/null || fail "python3-dbfread is not installed"
    {
      got=$(/usr/bin/python3 -c 'import sys, dbfread
for r in dbfread.DBF(sys.argv[1]):
    print(r["ID_RCP"], r["NAM_RCP"], r["QTY_RCP"], repr(r["TXT_RCP"]))' "$work/data/ZYMORCP.DBF")
      want=$'0  0.0 None\n1 Pale Ale 5.0 \'Mash at 152 F.\\r\\nBoil 60 minutes.\\r\\n\'\n2 Stout 5.5 None\n3 Lager 10.0 \'last line\\r\\n\''
      [ "$got" = "$want" ] || fail "recipe table: $got"
    }
    ;;
  *) fail "unknown case" ;;
esac
echo "ok ($case_name)"
